/*
 * Runs small state graphs through the animator and checks which state it is in, which hooks ran
 * and in what order. A test builds a controller, hands it to an animator on a new object, sets
 * parameters and then steps frames of 1/60 s, or calls Advance to choose the step itself.
 * Parameters set between frames take effect at the next step, whereas Play and deactivation act at
 * once. The behaviours write to a shared log, so the order of enter and exit calls can be compared
 * as a whole.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// Logs "Enter:<state>" / "Exit:<state>" with the state the animator is in at that moment.
class LogBehaviour : public StateMachineBehaviour {
 public:
  // The log is borrowed, not owned, so it has to outlive the controller that holds this behaviour.
  explicit LogBehaviour(Log* log) : log_(log) {}
  void OnStateEnter(Animator& a) override { log_->push_back("Enter:" + a.GetCurrentStateName()); }
  void OnStateExit(Animator& a) override { log_->push_back("Exit:" + a.GetCurrentStateName()); }

 private:
  Log* log_;
};

// Switches off its own object from inside the exit hook, which disables the animator in the middle
// of a transition.
class DeactivateOnExit : public StateMachineBehaviour {
 public:
  void OnStateExit(Animator& a) override { a.gameObject()->SetActive(false); }
};

// Idle --isShooting--> Throw (0.5 s) --exit time--> Idle, like the leader's throw.
std::shared_ptr<AnimatorController> ThrowController(Log* log) {
  auto c = std::make_shared<AnimatorController>("Leader");
  c->AddTrigger("isShooting");
  c->AddBool("isDead");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Throw", 0.5f);
  c->AddState("Dead", 1.0f);
  c->AddTransition("Idle", "Throw").WhenTrigger("isShooting");
  c->AddTransition("Throw", "Idle").WithExitTime();
  // This applies whatever state is current, so isDead leads to Dead from Idle and from Throw
  // alike. The way back needs isDead to be false; since both conditions can't hold together, the
  // graph can't bounce between the two states.
  c->AddAnyStateTransition("Dead").WhenBool("isDead", true);
  c->AddTransition("Dead", "Idle").WhenBool("isDead", false);
  // Only Throw has the logger, so entering or leaving Idle or Dead leaves no line in the log.
  c->AddBehaviour<LogBehaviour>("Throw", log);
  return c;
}

class AnimatorTest : public EngineTest {
 protected:
  // The controller is shared, so calling this twice with the same one gives two animators over the
  // same states.
  Animator* Make(std::shared_ptr<AnimatorController> c) {
    return GameObject::Create("animated")->AddComponent<Animator>(std::move(c));
  }
};

}  // namespace

TEST_F(AnimatorTest, TriggerMovesToNextStateAndExitRunsOnceWhenItLeaves) {
  Animator* a = Make(ThrowController(&log));
  Frames(1);
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");

  a->SetTrigger("isShooting");
  EXPECT_TRUE(a->GetBool("isShooting"));
  Frames(1);  // the animator runs after Update, so the trigger takes effect in the same frame
  EXPECT_EQ(a->GetCurrentStateName(), "Throw");
  EXPECT_FALSE(a->GetBool("isShooting")) << "the transition that used the trigger consumes it";
  EXPECT_EQ(log, (Log{"Enter:Throw"}));

  // 0.5 s at 60 frames per second: still throwing after 29 frames, back in Idle at the 30th.
  Frames(29);
  EXPECT_EQ(a->GetCurrentStateName(), "Throw");
  Frames(1);
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  EXPECT_EQ(log, (Log{"Enter:Throw", "Exit:Throw"}));
  // A further second in Idle adds nothing: the trigger is used up and Idle has no exit-time
  // transition.
  Frames(60);
  EXPECT_EQ(log, (Log{"Enter:Throw", "Exit:Throw"}));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionUsesItOrItIsReset) {
  Animator* a = Make(ThrowController(&log));
  a->SetBool("isDead", true);
  Frames(1);
  ASSERT_EQ(a->GetCurrentStateName(), "Dead");
  a->SetTrigger("isShooting");  // Dead has no transition on it
  Frames(5);
  EXPECT_TRUE(a->GetBool("isShooting"));
  a->SetBool("isDead", false);
  Frames(1);  // Dead -> Idle, then Idle -> Throw on the kept trigger, in one step
  EXPECT_EQ(a->GetCurrentStateName(), "Throw");

  // Play leaves Throw without waiting for a frame. The trigger is then set and reset before the
  // next step, so no transition gets to see it.
  a->Play("Idle");
  a->SetTrigger("isShooting");
  a->ResetTrigger("isShooting");
  Frames(2);
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTimeScaleIsZero) {
  auto c = std::make_shared<AnimatorController>("Overlay");
  c->AddTrigger("Start");
  // Hidden and Shown have zero length but no exit-time transition, so the animator rests in them
  // until something else moves it.
  c->AddState("Hidden", 0.0f);
  c->AddState("In", 0.5f);
  c->AddState("Shown", 0.0f);
  c->AddTransition("Hidden", "In").WhenTrigger("Start");
  c->AddTransition("In", "Shown").WithExitTime();
  Animator* unscaled = Make(c);
  unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
  Animator* scaled = Make(c);

  Time::timeScale = 0.0f;
  unscaled->SetTrigger("Start");
  scaled->SetTrigger("Start");
  Frames(1);
  EXPECT_EQ(unscaled->GetCurrentStateName(), "In");
  EXPECT_EQ(scaled->GetCurrentStateName(), "In") << "trigger transitions need no time";
  // 40 frames are about 0.67 s, more than the 0.5 s of In. The unscaled animator gets through it,
  // while the scaled one stays at its very start because its time step is 0.
  Frames(40);
  EXPECT_EQ(unscaled->GetCurrentStateName(), "Shown");
  EXPECT_EQ(scaled->GetCurrentStateName(), "In");
  EXPECT_FLOAT_EQ(scaled->GetNormalizedTime(), 0.0f);
  Time::timeScale = 1.0f;
  // The scaled animator still has all of In ahead of it: 30 frames at 1/60 s make up the 0.5 s.
  Frames(30);
  EXPECT_EQ(scaled->GetCurrentStateName(), "Shown");
}

TEST_F(AnimatorTest, DisablingReturnsToDefaultStateWithoutExitAndEntersAgainOnEnable) {
  Animator* a = Make(ThrowController(&log));
  a->SetTrigger("isShooting");
  a->SetBool("isDead", false);
  Frames(1);
  ASSERT_EQ(a->GetCurrentStateName(), "Throw");
  // The return to Idle happens inside SetActive, before any frame runs. Throw gets no exit call,
  // so a hook that must undo something can't rely on OnStateExit when the object is switched off.
  a->gameObject()->SetActive(false);
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  EXPECT_EQ(log, (Log{"Enter:Throw"}));

  // A trigger fired while inactive (a pooled object set up before its spawn) is kept.
  a->SetTrigger("isShooting");
  a->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(a->GetCurrentStateName(), "Throw");
  EXPECT_EQ(log, (Log{"Enter:Throw", "Enter:Throw"}));
}

TEST_F(AnimatorTest, PlayExitsTheOldStateAndEntersTheNewOneAtOnce) {
  Animator* a = Make(ThrowController(&log));
  Frames(1);
  // The second argument is the normalized start point: 0.5 of a 0.5 s state leaves 0.25 s, which
  // is 15 frames. The log already has the entry before a frame has run.
  a->Play("Throw", 0.5f);
  EXPECT_EQ(log, (Log{"Enter:Throw"}));
  EXPECT_FLOAT_EQ(a->GetNormalizedTime(), 0.5f);
  Frames(15);  // the second half of 0.5 s
  EXPECT_EQ(a->GetCurrentStateName(), "Idle");
  a->Play("Throw");
  // Playing the current state again exits and enters it. The log therefore reads: the first entry,
  // the exit by time after 15 frames, the entry by Play, then one exit and one entry for the
  // restart.
  a->Play("Throw");  // restarts
  EXPECT_EQ(log, (Log{"Enter:Throw", "Exit:Throw", "Enter:Throw", "Exit:Throw", "Enter:Throw"}));

  std::vector<std::string> errors;
  // The sink holds a reference to the local vector, so it must be removed before the test returns.
  // Unknown names are reported and otherwise ignored: Play, SetTrigger and GetBool give one
  // message each, hence three, and the state stays Throw.
  Debug::SetSink([&](LogType t, const std::string& m) {
    if (t != LogType::Log) errors.push_back(m);
  });
  a->Play("Nope");
  a->SetTrigger("nope");
  EXPECT_FALSE(a->GetBool("nope"));
  Debug::SetSink(nullptr);
  EXPECT_EQ(a->GetCurrentStateName(), "Throw");
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[0].find("unknown state \"Nope\""), std::string::npos) << errors[0];
}

TEST_F(AnimatorTest, EventAtTheEndOfAClosingClipFiresOnceAndMayHideTheObject) {
  auto c = std::make_shared<AnimatorController>("PopUp");
  c->AddTrigger("Close");
  c->AddState("Open", 0.25f);
  c->AddState("Closing", 0.25f);
  c->AddTransition("Open", "Closing").WhenTrigger("Close");
  int fired = 0;
  // 1.0 is the normalized end of Closing. The state has no way out, so the animator would stay
  // there if the event didn't hide the object.
  c->AddEvent("Closing", 1.0f, [&](Animator& a) {
    ++fired;
    a.gameObject()->SetActive(false);
  });
  Animator* a = Make(c);
  a->updateMode = AnimatorUpdateMode::UnscaledTime;
  Time::timeScale = 0.0f;
  // Twice the length of Open passes without the event, which belongs to Closing alone.
  Frames(30);
  EXPECT_EQ(fired, 0);
  a->SetTrigger("Close");
  // The first frame only enters Closing at time 0; the other 14 bring it to 14/60 s, about 0.23 s,
  // just short of the event at 0.25 s.
  Frames(15);  // the first enters Closing
  EXPECT_TRUE(a->gameObject()->activeSelf());
  Frames(1);  // 15 frames in Closing = 0.25 s
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(a->GetCurrentStateName(), "Open") << "shown again, it opens from the start";
  // Hiding put the animator back in Open and the Close trigger was consumed, so showing the object
  // again doesn't replay the closing clip.
  a->gameObject()->SetActive(true);
  Frames(30);
  EXPECT_EQ(fired, 1);
}

TEST_F(AnimatorTest, ExitHookThatDeactivatesTheObjectStopsTheStep) {
  auto c = std::make_shared<AnimatorController>("Countdown");
  c->AddTrigger("time");
  c->AddState("Wait", 0.0f);
  c->AddState("Count", 0.1f);
  c->AddState("Done", 0.0f);
  c->AddTransition("Wait", "Count").WhenTrigger("time");
  c->AddTransition("Count", "Done").WithExitTime();
  c->AddBehaviour<DeactivateOnExit>("Count");
  c->AddBehaviour<LogBehaviour>("Done", &log);
  Animator* a = Make(c);
  a->SetTrigger("time");
  // 10 frames are about 0.17 s, enough to run past the 0.1 s of Count and reach its exit hook.
  Frames(10);
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_TRUE(log.empty()) << "Done is never entered once the hook disabled the animator";
  // Disabling inside the hook resets the animator to its default state, and the interrupted
  // transition must not overwrite that with Done.
  EXPECT_EQ(a->GetCurrentStateName(), "Wait");
}

TEST_F(AnimatorTest, ExitTimeCarriesOvershootSoLoopsKeepTheirRhythm) {
  auto c = std::make_shared<AnimatorController>("Blink");
  c->AddState("A", 0.3f);
  c->AddState("B", 0.3f);
  c->AddTransition("A", "B").WithExitTime();
  c->AddTransition("B", "A").WithExitTime();
  int entersOfA = 0;
  // An event at time 0 fires whenever the state is entered, including the first entry as default
  // state, so it serves as an entry counter.
  c->AddEvent("A", 0.0f, [&](Animator&) { ++entersOfA; });
  Animator* a = Make(c);
  // Steps of 0.25 s: 6 s hold 10 full A-B cycles; without the carry they would drift to 6.
  for (int i = 0; i < 24; ++i) a->Advance(0.25f);
  EXPECT_EQ(entersOfA, 11);  // the first entry and ten returns
}

TEST_F(AnimatorTest, IdsFromStringToHashAddressTheSameParameters) {
  static const int kClose = Animator::StringToHash("Close");
  auto c = std::make_shared<AnimatorController>("Window");
  c->AddTrigger("Close");
  c->AddState("Open", 0.0f);
  c->AddState("Closed", 0.0f);
  c->AddTransition("Open", "Closed").WhenTrigger("Close");
  Animator* a = Make(c);
  // The trigger was declared by name and is set by id here, then read by name again, so both must
  // reach the same parameter. Ids are case-sensitive, as the last check shows.
  a->SetTrigger(kClose);
  EXPECT_TRUE(a->GetBool("Close"));
  Frames(1);
  EXPECT_TRUE(a->IsInState("Closed"));
  EXPECT_NE(Animator::StringToHash("Close"), Animator::StringToHash("close"));
}
