#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

using namespace engine;

namespace {

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Application::targetFrameRate = 60;
    Runtime::Get().Reset();
  }
  void TearDown() override { Runtime::Get().Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Runtime::Get().Step();
  }
  Transform* NewTransform(const std::string& name = "t") {
    return GameObject::Create(name)->transform();
  }
};

// Compares each component with an absolute tolerance, for values summed over many frames. Where a
// tween must land exactly, the tests compare with == instead.
void ExpectVec(Vector3 actual, Vector3 expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

TEST_F(TweenTest, MoveEndsExactlyOnItsTargetAtItsDurationAndCompletesOnce) {
  Transform* t = NewTransform();
  t->SetPosition({1, 2, 3});
  int completed = 0;
  Tween::Move(t, {4, -2, 0.3f}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Frames(30);
  // Half of the way on each axis: 1 + 3/2 = 2.5, 2 - 4/2 = 0 and 3 - 2.7/2 = 1.65.
  ExpectVec(t->position(), {2.5f, 0.0f, 1.65f}, 1e-4f);
  // This makes 59 frames, one short of the end, so neither the callback nor the final position may
  // be there yet.
  Frames(29);
  EXPECT_EQ(completed, 0);
  EXPECT_NE(t->position(), Vector3(4, -2, 0.3f));
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(t->position(), Vector3(4, -2, 0.3f));  // exact, not within a tolerance
  // Another half second would reveal a second completion.
  Frames(30);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);  // auto-killed
}

TEST_F(TweenTest, TweenMadeInUpdateCountsOnlyTheTimeAfterIt) {
  // A move started in the middle of a frame ends a whole duration later, not a frame early.
  Transform* t = NewTransform();
  Tween::MoveY(t, 1.0f, 0.5f).SetEase(Ease::Linear);  // made between frames: counts from the next
  Frames(30);
  EXPECT_FLOAT_EQ(t->position().y, 1.0f);

  Transform* u = NewTransform("u");
  bool done = false, fired = false;
  // The system runs inside a frame, unlike the test body, and the flag makes it start its tween in
  // the first frame only.
  int system = Runtime::Get().AddSystem(Phase::Input, [&] {
    if (fired) return;
    fired = true;
    Tween::LocalMoveY(u, 2.0f, 0.5f).OnComplete([&] { done = true; });
  });
  // The first of these frames creates the tween and does not count for it, so 29 of its 30 frames
  // have passed; the next step finishes it.
  Frames(30);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_FLOAT_EQ(u->localPosition().y, 2.0f);
  // The system captures locals by reference, so it is removed before they go out of scope.
  Runtime::Get().RemoveSystem(system);
}

TEST(EasingTest, ShapesOfTheCurves) {
  // The loop relies on the enum values being contiguous from Linear to OutBounce; a curve placed
  // after OutBounce would not be covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::OutBounce); ++e) {
    Ease ease = static_cast<Ease>(e);
    SCOPED_TRACE(Easing::Name(ease));
    // Both ends are exact, and progress outside 0 to 1 is clamped: -0.5 gives 0 and 1.5 gives 1.
    EXPECT_EQ(Easing::Evaluate(ease, 0.0f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.0f), 1.0f);
    EXPECT_EQ(Easing::Evaluate(ease, -0.5f), 0.0f);
    EXPECT_EQ(Easing::Evaluate(ease, 1.5f), 1.0f);
    EXPECT_EQ(Easing::FromName(Easing::Name(ease)), ease);
  }
  // The expected values are worked out by hand: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, InOutQuad
  // at 0.25 is 2 * 0.0625 = 0.125 and at 0.75 is 1 - 0.125 = 0.875.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f) << Easing::Name(c.ease);
  // Back overshoots past the end (out) or dips below the start (in); eases in stay below the line.
  float peak = 0;
  // The highest point lies somewhere inside the range, so the curve is sampled in steps of 0.01.
  for (float t = 0; t <= 1; t += 0.01f) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);
  EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
  for (float t = 0.05f; t < 1; t += 0.05f)
    EXPECT_LT(Easing::Evaluate(Ease::InQuad, t), Easing::Evaluate(Ease::OutQuad, t));
  // Names are matched with their case, and an unmatched one gives an empty optional instead of a
  // fallback curve.
  EXPECT_FALSE(Easing::FromName("outquad").has_value());
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroWhileAScaledOneStandsStill) {
  Transform* scaled = NewTransform("scaled");
  Transform* real = NewTransform("real");
  Tween::Scale(scaled, 2.0f, 0.5f);
  bool realDone = false;
  Tween::Scale(real, 2.0f, 0.5f).SetUnscaled().OnComplete([&] { realDone = true; });
  Time::timeScale = 0.0f;
  Frames(30);
  EXPECT_TRUE(realDone);
  EXPECT_EQ(real->localScale(), Vector3(2.0f));
  EXPECT_EQ(scaled->localScale(), Vector3(1.0f));
  // The pause used up none of the scaled tween's time, so it still needs its full 30 frames.
  Time::timeScale = 1.0f;
  Frames(30);
  EXPECT_EQ(scaled->localScale(), Vector3(2.0f));
}

TEST_F(TweenTest, RestartByIdRewindsEveryTweenWithThatIdAndPlaysAgain) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  Transform* other = NewTransform("other");
  int aDone = 0;
  Tween::LocalMoveY(a, 10.0f, 1.0f).SetEase(Ease::Linear).SetId("Pulse").OnComplete([&] {
    ++aDone;
  });
  Tween::Scale(b, 3.0f, 1.0f).SetEase(Ease::Linear).SetId("Pulse");
  Tween::LocalMoveY(other, 10.0f, 1.0f).SetEase(Ease::Linear).SetId("Other");
  Frames(30);
  // The return value counts the tweens that were rewound: two carry the id, and the third has
  // another one.
  EXPECT_EQ(Tween::Restart("Pulse"), 2);
  EXPECT_FLOAT_EQ(a->localPosition().y, 0.0f);  // rewound at once
  EXPECT_EQ(b->localScale(), Vector3(1.0f));
  Frames(30);
  // Half a second after the restart the tween is half-way again; without the rewind it would have
  // reached 10.
  EXPECT_NEAR(a->localPosition().y, 5.0f, 1e-4f);
  EXPECT_FLOAT_EQ(other->localPosition().y, 10.0f);  // untouched, ran to its end
  Frames(30);
  EXPECT_FLOAT_EQ(a->localPosition().y, 10.0f);
  EXPECT_EQ(aDone, 1);
  // Finished auto-kill tweens are gone; there is nothing left to restart.
  EXPECT_EQ(Tween::Restart("Pulse"), 0);
  EXPECT_EQ(Tween::Restart(""), 0);
}

TEST_F(TweenTest, AuthoredTweenWaitsForRestartAndIsKeptForTheNext) {
  Transform* t = NewTransform();
  int done = 0;
  // An authored tween is stored under its id and stays paused, so only Restart with that id sets
  // it going.
  Tween::PunchScale(t, Vector3(0.5f), 0.5f).AsAuthored("TweenAddZombie").OnComplete([&] {
    ++done;
  });
  Frames(60);
  EXPECT_EQ(done, 0);  // paused until restarted
  EXPECT_EQ(t->localScale(), Vector3(1.0f));
  // Each round runs 45 frames for a 30-frame punch. Three rounds show that finishing does not
  // remove the tween, and that a punch ends at the scale it began with.
  for (int round = 1; round <= 3; ++round) {
    EXPECT_EQ(Tween::Restart("TweenAddZombie"), 1);
    Frames(5);
    EXPECT_NE(t->localScale(), Vector3(1.0f));
    Frames(40);
    EXPECT_EQ(done, round);
    ExpectVec(t->localScale(), Vector3(1.0f));
  }
  EXPECT_EQ(Tween::Count("TweenAddZombie"), 1);
}

TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletingAndKillCompleteJumpsToTheEnd) {
  Transform* t = NewTransform();
  int done = 0;
  Tween::LocalMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Frames(30);
  // Kill by target stops the tween about half-way, near x = 5, and returns how many it stopped.
  EXPECT_EQ(Tween::Kill(t), 1);
  float where = t->localPosition().x;
  Frames(60);
  EXPECT_EQ(done, 0);
  EXPECT_FLOAT_EQ(t->localPosition().x, where);

  Tween::LocalMove(t, {20, 0, 0}, 1.0f).SetId("leg").OnComplete([&] { ++done; });
  Frames(10);
  // With true the tween jumps to its end first, so x becomes 20 and the callback runs after 10 of
  // 60 frames. It is the first count, because the plain kill above added none.
  EXPECT_EQ(Tween::Kill("leg", true), 1);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(t->localPosition().x, 20.0f);
  EXPECT_EQ(Tween::Kill("leg"), 0);  // already gone
}

TEST_F(TweenTest, KillOfAGameObjectReachesTheTweensOnItsTransform) {
  GameObject* go = GameObject::Create("soldier");
  Tween::Move(go->transform(), {5, 0, 0}, 1.0f);
  Tween::Scale(go->transform(), 2.0f, 1.0f);
  Tween::Move(NewTransform("bystander"), {5, 0, 0}, 1.0f);
  EXPECT_TRUE(Tween::IsTweening(go->transform()));
  // The tweens were made on the transform, yet killing by the game object finds both. The
  // bystander's tween stays, which is the one still counted below.
  EXPECT_EQ(Tween::Kill(go), 2);
  EXPECT_FALSE(Tween::IsTweening(go->transform()));
  Frames(1);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 1);
}

TEST_F(TweenTest, TweenOfADestroyedObjectIsDroppedWithoutItsCallbacks) {
  GameObject* go = GameObject::Create("zombie");
  float value = 0.0f;
  bool done = false;
  Tween::Move(go->transform(), {0, -2.5f, 0}, 1.0f).OnComplete([&] { done = true; });
  // A value tween whose setter reaches into the object: with the target set it is dropped too.
  Transform* tr = go->transform();
  Tween::To<float>([&] { return value; },
                   [&, tr](float v) {
                     value = v;
                     tr->SetLocalScale(Vector3(v));
                   },
                   1.0f, 1.0f)
      .SetTarget(go)
      .OnComplete([&] { done = true; });
  Frames(10);
  Object::Destroy(go);
  // Runs past the point where both tweens would have ended, so a callback that survived the
  // destruction would have set the flag.
  Frames(60);  // under the sanitizers: no use of the freed transform
  EXPECT_FALSE(done);
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueAfterIt) {
  Transform* t = NewTransform();
  Tween::LocalMoveY(t, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  // This is the middle of the 30-frame delay.
  Frames(15);
  t->SetLocalPosition({0, 4, 0});  // moved by something else during the delay
  Frames(15);
  EXPECT_FLOAT_EQ(t->localPosition().y, 4.0f);
  Frames(15);
  // Half-way from 4 to 10 is 7. Had the start been read when the tween was made, at 0, this would
  // be 5.
  EXPECT_NEAR(t->localPosition().y, 7.0f, 1e-3f);
  Frames(15);
  EXPECT_FLOAT_EQ(t->localPosition().y, 10.0f);

  bool called = false;
  Tween::DelayedCall(0.25f, [&] { called = true; });
  // A quarter of a second is 15 frames, so the call is due on the next one and not before.
  Frames(14);
  EXPECT_FALSE(called);
  Frames(1);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  int aSteps = 0, bSteps = 0, bDone = 0;
  // The loop count is the total number of plays: three runs of 15 frames end at frame 45, with one
  // step callback for each.
  Tween::LocalMoveY(a, 1.0f, 0.25f).SetLoops(3).SetEase(Ease::Linear).OnStepComplete([&] {
    ++aSteps;
  });
  // For a yoyo the way back is a loop of its own, so two loops go out and return, and OnComplete
  // waits for the second.
  Tween::LocalMoveY(b, 1.0f, 0.25f)
      .SetLoops(2, LoopType::Yoyo)
      .SetEase(Ease::InQuad)
      .OnStepComplete([&] { ++bSteps; })
      .OnComplete([&] { ++bDone; });
  Frames(15);
  EXPECT_EQ(aSteps, 1);
  EXPECT_FLOAT_EQ(b->localPosition().y, 1.0f);
  Frames(3);  // b on its way back along the same curve: 1 - 3/15 of the way in eased terms
  // The curve is run backwards in time: at 12/15 = 0.8 it gives 0.64. Easing the way back afresh
  // would give 1 - 0.04 = 0.96.
  EXPECT_NEAR(b->localPosition().y, Easing::Evaluate(Ease::InQuad, 12.0f / 15.0f), 1e-3f);
  Frames(12);
  EXPECT_EQ(bSteps, 2);
  EXPECT_EQ(bDone, 1);
  EXPECT_FLOAT_EQ(b->localPosition().y, 0.0f);
  Frames(15);
  EXPECT_EQ(aSteps, 3);
  EXPECT_FLOAT_EQ(a->localPosition().y, 1.0f);

  Transform* c = NewTransform("c");
  // A count of -1 never ends; 120 frames are twenty runs of 6 frames, and the tween is still
  // there.
  Tween::LocalMoveY(c, 1.0f, 0.1f).SetLoops(-1).SetId("forever");
  Frames(120);
  EXPECT_EQ(Tween::Count("forever"), 1);
}

TEST_F(TweenTest, ShakeAndPunchAreAdditiveAndLeaveNoDrift) {
  Transform* t = NewTransform();
  t->SetLocalPosition({1, 1, 1});
  // A move sets the position outright every frame; the shake rides on it, like a camera that
  // follows its target and shakes.
  Tween::LocalMove(t, {3, 1, 1}, 0.5f).SetEase(Ease::Linear);
  Tween::ShakePosition(t, 0.5f, Vector3(0.5f, 0.5f, 0.0f), 20);
  float maxDev = 0.0f;
  // Stops one frame before both tweens end. The move holds y at 1, so any change in y comes from
  // the shake alone and must stay within its strength of 0.5.
  for (int i = 0; i < 29; ++i) {
    Frames(1);
    maxDev = std::max(maxDev, std::abs(t->localPosition().y - 1.0f));
    EXPECT_NEAR(t->localPosition().z, 1.0f, 1e-5f);  // no strength on z
  }
  EXPECT_GT(maxDev, 0.05f);
  EXPECT_LE(maxDev, 0.5f + 1e-4f);
  Frames(1);
  ExpectVec(t->localPosition(), {3, 1, 1}, 1e-4f);

  // Two shakes and a punch on one transform at once add up and leave it where it was.
  Tween::ShakePosition(t, 0.4f, 1.0f);
  Tween::ShakePosition(t, 0.6f, 0.5f, 30);
  Tween::PunchPosition(t, {0, 2, 0}, 0.5f);
  Frames(5);
  EXPECT_GT(glm::length(t->localPosition() - Vector3(3, 1, 1)), 0.01f);
  // With the 5 frames above this is 0.75 seconds, longer than the longest of the three, so all
  // offsets must be gone.
  Frames(40);
  ExpectVec(t->localPosition(), {3, 1, 1}, 1e-4f);

  // Restarting a shake half-way takes its offset off first.
  Tween& shake = Tween::ShakeScale(t, 1.0f, 0.3f).SetAutoKill(false);
  TweenHandle h = shake.Handle();
  Frames(20);
  h.Restart();
  ExpectVec(t->localScale(), Vector3(1.0f), 1e-5f);
  h.Kill();
  // A handle turns false once its tween has been killed, so a holder can tell that it is gone.
  EXPECT_FALSE(h);

  // A killed shake does not leave the transform off its place.
  Tween::ShakePosition(t, 1.0f, 1.0f).SetId("cam");
  Frames(7);
  Tween::Kill("cam");
  ExpectVec(t->localPosition(), {3, 1, 1}, 1e-4f);

  // The same run shakes the same way.
  auto trace = [&] {
    Runtime::Get().Reset();
    Transform* s = NewTransform();
    Tween::ShakePosition(s, 0.3f, 1.0f);
    std::vector<Vector3> path;
    for (int i = 0; i < 18; ++i) {
      Frames(1);
      path.push_back(s->localPosition());
    }
    return path;
  };
  EXPECT_EQ(trace(), trace());
}

TEST_F(TweenTest, AShakesChannelIsHandedOutAgainOnlyOnceNoTweenOfItIsLeft) {
  // Two shakes share a's channel; when the short one is gone, a shake of b must get a channel of
  // its own, or a's long shake would lose its last offset and leave a off its place.
  Transform* a = NewTransform("a");
  Transform* b = NewTransform("b");
  a->SetLocalPosition({1, 2, 3});
  b->SetLocalPosition({-4, 0, 4});
  Tween::ShakePosition(a, 0.1f, 1.0f);
  Tween::ShakePosition(a, 0.6f, 1.0f);
  Frames(12);
  Tween::ShakePosition(b, 0.3f, 1.0f);
  Frames(3);
  EXPECT_GT(glm::length(a->localPosition() - Vector3(1, 2, 3)), 0.01f);
  EXPECT_GT(glm::length(b->localPosition() - Vector3(-4, 0, 4)), 0.01f);
  Frames(40);
  ExpectVec(a->localPosition(), {1, 2, 3}, 1e-4f);
  ExpectVec(b->localPosition(), {-4, 0, 4}, 1e-4f);
  // Once both are gone, a later shake of a starts on a channel handed out again.
  Tween::ShakeScale(a, 0.2f, 0.5f);
  Frames(20);
  ExpectVec(a->localScale(), Vector3(1.0f), 1e-5f);
}

TEST_F(TweenTest, ValueTweensReadTheGetterAtStartAndRoundIntegers) {
  int count = 7;
  std::vector<int> seen;
  // The start comes from the getter, which gives 0, not from the 7 that the counter happens to
  // hold.
  Tween::To<int>([] { return 0; },
                 [&](int v) {
                   count = v;
                   seen.push_back(v);
                 },
                 120, 1.0f);
  Vector3 v3(1.0f);
  // A relative tween adds its end value to the start: 1 + (1, 2, 3) = (2, 3, 4).
  Tween::To([&] { return v3; }, [&](Vector3 v) { v3 = v; }, Vector3(1, 2, 3), 0.5f).SetRelative();
  Frames(60);
  EXPECT_EQ(count, 120);
  EXPECT_EQ(seen.back(), 120);
  EXPECT_LT(seen.front(), 10);  // the first step already moved
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_EQ(v3, Vector3(2, 3, 4));

  // Zero duration: the end value lands on the next tween update.
  double d = 0;
  bool done = false;
  Tween::To([&] { return d; }, [&](double x) { d = x; }, 2.5, 0.0f).OnComplete([&] {
    done = true;
  });
  Frames(1);
  EXPECT_EQ(d, 2.5);
  EXPECT_TRUE(done);
}

TEST_F(TweenTest, CallbacksMayRestartKillOrStartTweens) {
  Transform* t = NewTransform();
  int loops = 0;
  // A kept tween that restarts itself from its OnComplete plays on and is not auto-killed.
  Tween& self = Tween::LocalMoveY(t, 1.0f, 0.1f).SetId("self").SetAutoKill(false);
  self.OnComplete([&] {
    // The first two completions restart the tween and the third does not, so the count stops at 3.
    if (++loops < 3) Tween::Restart("self");
  });
  // OnComplete that kills another tween and starts a new one.
  Transform* u = NewTransform("u");
  Tween::Scale(u, 5.0f, 1.0f).SetId("victim");
  bool chained = false;
  // This callback removes one tween and adds another while the manager is in the middle of its
  // update, so the update has to cope with its own list changing.
  Tween::DelayedCall(0.05f, [&] {
    Tween::Kill("victim");
    Tween::MoveY(u, 3.0f, 0.1f).OnComplete([&] { chained = true; });
  });
  Frames(60);
  EXPECT_EQ(loops, 3);
  EXPECT_TRUE(chained);
  EXPECT_FLOAT_EQ(u->position().y, 3.0f);
  EXPECT_EQ(Tween::Count("self"), 1);
  EXPECT_EQ(Tween::Count("victim"), 0);
}

// Every transform tween, absolute and relative, from a parent-moved, rotated start: halfway and
// at the end, on the value it drives and nothing else.
TEST_F(TweenTest, TransformTweensDriveTheirOwnValueAbsoluteAndRelative) {
  struct Case {
    const char* name;
    bool relative;
    std::function<void(Transform*)> make;
    std::function<Vector3(Transform*)> read;
    Vector3 half, end;
  };
  const Quaternion quarter = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
  auto yaw = [](Transform* t) {
    const Vector3 f = t->rotation() * Vector3(0, 0, 1);
    return Vector3(glm::degrees(std::atan2(f.x, f.z)), 0, 0);
  };
  const std::vector<Case> cases = {
      {"Move",
       false,
       [](Transform* t) {
         Tween::Move(t, {12, 2, 4}, 1.0f);
       },
       [](Transform* t) { return t->position(); },
       {11, 2, 3},
       {12, 2, 4}},
      {"Move relative",
       true,
       [](Transform* t) {
         Tween::Move(t, {2, 2, 0}, 1.0f);
       },
       [](Transform* t) { return t->position(); },
       {11, 3, 2},
       {12, 4, 2}},
      {"LocalMove",
       false,
       [](Transform* t) {
         Tween::LocalMove(t, {0, 0, 4}, 1.0f);
       },
       [](Transform* t) { return t->localPosition(); },
       {0, 0.5f, 3},
       {0, 0, 4}},
      {"MoveY",
       false,
       [](Transform* t) { Tween::MoveY(t, 5.0f, 1.0f); },
       [](Transform* t) { return t->position(); },
       {10, 3.5f, 2},
       {10, 5, 2}},
      {"LocalMoveY relative",
       true,
       [](Transform* t) { Tween::LocalMoveY(t, -2.0f, 1.0f); },
       [](Transform* t) { return t->localPosition(); },
       {0, 0, 2},
       {0, -1, 2}},
      {"Scale",
       false,
       [](Transform* t) { Tween::Scale(t, 3.0f, 1.0f); },
       [](Transform* t) { return t->localScale(); },
       {2, 2, 2},
       {3, 3, 3}},
      {"Scale relative",
       true,
       [](Transform* t) { Tween::Scale(t, Vector3(0, 2, 0), 1.0f); },
       [](Transform* t) { return t->localScale(); },
       {1, 2, 1},
       {1, 3, 1}},
      {"Rotate",
       false,
       [&](Transform* t) { Tween::Rotate(t, quarter, 1.0f); },
       yaw,
       {45, 0, 0},
       {90, 0, 0}},
      {"Rotate relative",
       true,
       [&](Transform* t) {
         t->SetRotation(quarter);
         Tween::Rotate(t, quarter, 1.0f);
       },
       yaw,
       {135, 0, 0},
       {180, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Runtime::Get().Reset();
    Transform* parent = NewTransform("parent");
    parent->SetPosition({10, 1, 0});
    Transform* t = NewTransform();
    t->SetParent(parent, false);
    t->SetLocalPosition({0, 1, 2});
    Transform* bystander = NewTransform("bystander");
    c.make(t);
    TweenManager::Get().ForEach(
        [&](Tween& tw) { tw.SetEase(Ease::Linear).SetRelative(c.relative); });
    Frames(30);
    Vector3 half = c.read(t);
    if (std::fabs(std::fabs(half.x) - 180.0f) < 1e-3f) half.x = std::fabs(half.x);
    ExpectVec(half, c.half, 1e-3f);
    Frames(31);
    Vector3 end = c.read(t);
    if (std::fabs(std::fabs(end.x) - 180.0f) < 1e-3f) end.x = std::fabs(end.x);
    ExpectVec(end, c.end, 1e-3f);
    ExpectVec(bystander->position(), {0, 0, 0});
    EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
  }
}

// Tween storage is reused once a tween is gone: the new tween must drive only its own target,
// and a handle kept to the old one must stay dead.
TEST_F(TweenTest, ReusedTweenDrivesOnlyItsNewTargetAndTheOldHandleStaysDead) {
  Transform* first = NewTransform("first");
  Transform* second = NewTransform("second");
  int firstDone = 0, secondDone = 0;
  TweenHandle old;
  for (int leg = 0; leg < 3; ++leg) {
    old = Tween::Move(first, {1.0f + leg, 0, 0}, 0.1f).OnComplete([&] { ++firstDone; }).Handle();
    Frames(10);
    EXPECT_FALSE(old);
  }
  Tween::Move(second, {0, 0, 5}, 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
  Tween::Scale(second, 2.0f, 0.5f).SetEase(Ease::Linear);
  Frames(40);
  ExpectVec(first->position(), {3, 0, 0});
  ExpectVec(first->localScale(), {1, 1, 1});
  ExpectVec(second->position(), {0, 0, 5});
  ExpectVec(second->localScale(), {2, 2, 2});
  EXPECT_EQ(firstDone, 3);
  EXPECT_EQ(secondDone, 1);
  EXPECT_FALSE(old);
  old.Kill();  // a no-op on a dead handle, whatever now lives in its old storage
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
}

TEST_F(TweenTest, ResetDropsEveryTween) {
  Tween::Move(NewTransform(), {1, 0, 0}, 1.0f);
  Tween::DelayedCall(1.0f, [] { FAIL() << "ran after Reset"; });
  // The delayed call counts as a tween too.
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 2);
  Runtime::Get().Reset();
  EXPECT_EQ(TweenManager::Get().ActiveCount(), 0);
  // Runs past the one second after which the delayed call would have failed the test.
  Frames(90);
}

}  // namespace
