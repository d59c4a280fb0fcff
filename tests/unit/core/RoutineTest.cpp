/*
 * Checks coroutines that belong to a component: when they first run, what each kind of wait is
 * measured against, and what ends them. The small routines below report through pointers to the
 * test's locals, which therefore have to outlive the frames being run. A test starts them on a
 * Host, steps the runtime and reads those locals; the scheduler's Count shows whether ended
 * routines were really let go.
 */
#include "EngineFixture.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

using namespace engine;

namespace {
struct Host : Behaviour {};

// Counts before its first wait, so the value is 1 as soon as it is started and grows by one a
// frame. It never returns by itself and has to be stopped from outside.
Routine CountFrames(int* n) {
  while (true) {
    ++*n;
    co_await NextFrame{};
  }
}

Routine WaitThenSet(float s, bool real, bool* done) {
  if (real)
    co_await WaitRealSeconds{s};
  else
    co_await WaitSeconds{s};
  *done = true;
}

Routine Child(std::vector<int>* out) {
  out->push_back(1);
  co_await WaitSeconds{0.1f};
  out->push_back(2);
}

// The flag is set before the first wait, so it tells whether the body was ever entered at all.
Routine SetThenWait(bool* ran) {
  *ran = true;
  co_await NextFrame{};
}

Routine Parent(std::vector<int>* out) {
  out->push_back(0);
  co_await Child(out);
  out->push_back(3);
}
}  // namespace

TEST_F(EngineTest, RoutineRunsToFirstWaitAtStartThenOncePerFrame) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  int n = 0;
  h->StartRoutine(CountFrames(&n));
  EXPECT_EQ(n, 1);
  Frames(3);
  EXPECT_EQ(n, 4);
}

TEST_F(EngineTest, GameTimeWaitsStandStillAtTimeScaleZeroRealTimeWaitsDoNot) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool game = false, real = false;
  h->StartRoutine(WaitThenSet(1.0f, false, &game));
  h->StartRoutine(WaitThenSet(1.0f, true, &real));
  Time::timeScale = 0.0f;
  engine::Runtime::Get().RunFor(2.0);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
  Time::timeScale = 1.0f;
  // None of the 2 s at scale zero counted towards the game-time wait, so it still needs its full
  // second; 1.05 s leaves a little room.
  engine::Runtime::Get().RunFor(1.05);
  EXPECT_TRUE(game);
}

TEST_F(EngineTest, RoutineStopsWithItsObjectAndByStop) {
  auto* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  int a = 0, b = 0;
  h->StartRoutine(CountFrames(&a));
  RoutineId idB = h->StartRoutine(CountFrames(&b));
  h->StopRoutine(idB);
  Frames(2);
  // b ran once inside StartRoutine, before it was stopped, and not again.
  EXPECT_EQ(b, 1);
  go->SetActive(false);
  int before = a;
  Frames(3);
  EXPECT_EQ(a, before);
  go->SetActive(true);  // not resumed by reactivation
  Frames(2);
  EXPECT_EQ(a, before);
  Object::Destroy(go);
  Frames(2);
  EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
}

TEST_F(EngineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
  auto* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  bool after = false;
  // The pointers are parameters rather than captures: a coroutine keeps its parameters in its own
  // frame, while captures live in the lambda object and are gone with it.
  auto selfStop = [](GameObject* g, bool* after) -> Routine {
    co_await NextFrame{};
    g->SetActive(false);
    co_await NextFrame{};
    *after = true;
  };
  h->StartRoutine(selfStop(go, &after));
  Frames(4);
  EXPECT_FALSE(after);
  EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
}

TEST_F(EngineTest, NestedRoutineRunsToCompletionBeforeParentGoesOn) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  std::vector<int> out;
  h->StartRoutine(Parent(&out));
  // The child's first part runs within the same StartRoutine call, up to its 0.1 s wait; the
  // parent's 3 must wait until the child has added its 2.
  EXPECT_EQ(out, (std::vector<int>{0, 1}));
  engine::Runtime::Get().RunFor(0.2);
  EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(EngineTest, NextFixedStepAndWaitUntil) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  long step = -1;
  bool flag = false, seen = false;
  auto fixed = [](long* s) -> Routine {
    co_await NextFixedStep{};
    *s = Time::fixedStepCount;
  };
  auto until = [](bool* f, bool* seen) -> Routine {
    co_await WaitUntil{[f] { return *f; }};
    *seen = true;
  };
  h->StartRoutine(fixed(&step));
  h->StartRoutine(until(&flag, &seen));
  Frames(1);
  EXPECT_EQ(step, -1);  // no fixed step in the first 1/60 s
  Frames(1);
  // Two frames make 0.033 s, enough for one fixed step of 0.02 s, so the routine resumes in step
  // number 1.
  EXPECT_EQ(step, 1);
  Frames(2);
  EXPECT_FALSE(seen);
  flag = true;
  Frames(1);
  EXPECT_TRUE(seen);
}

TEST_F(EngineTest, StartRoutineOnInactiveObjectDoesNothing) {
  auto* go = GameObject::Create("h");
  auto* h = go->AddComponent<Host>();
  go->SetActive(false);
  int n = 0;
  // The id 0 means nothing was started. The coroutine object had already been made by then, so n
  // staying 0 also shows that making one runs none of its body.
  EXPECT_EQ(h->StartRoutine(CountFrames(&n)), 0);
  EXPECT_EQ(n, 0);
}

TEST_F(EngineTest, FloatDelayDoesNotSlipAFrame) {
  // 0.8f is slightly above 0.8; the wait and the delayed destroy must still end on frame 48.
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool done = false;
  h->StartRoutine(WaitThenSet(0.8f, false, &done));
  Ref<GameObject> doomed(GameObject::Create("doomed"));
  Object::Destroy(doomed.get(), 0.8f);
  // 48 frames of 1/60 s are exactly 0.8 s, a hair less than the float; a strict comparison would
  // end both one frame late.
  Frames(48);
  EXPECT_TRUE(done);
  EXPECT_FALSE(doomed);
}

TEST_F(EngineTest, ReservingRoutinesRunsNoneAndTheTasksMadeForItStartCleanRoutines) {
  auto* h = GameObject::Create("h")->AddComponent<Host>();
  bool ran = false;
  h->ReserveRoutines(SetThenWait(&ran), 3);
  h->ReserveRoutines(Routine(), 2);  // nothing to measure: ignored
  EXPECT_FALSE(ran);
  EXPECT_EQ(RoutineScheduler::Get().Count(), 0u);
  int a = 0, b = 0;
  const RoutineId first = h->StartRoutine(CountFrames(&a));
  h->StartRoutine(CountFrames(&b));
  Frames(2);
  // One count at the start and one for each of two frames. Stopping the first routine afterwards
  // must leave the second one running.
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  h->StopRoutine(first);
  Frames(1);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(RoutineScheduler::Get().Count(), 1u);
}
