/*
 * Checks the event hub through which game objects notify each other: subscribers are called in the
 * order they joined, and unsubscribing removes one matching entry. Small behaviours write what
 * they receive into shared vectors, which the fixture empties before each test. A persistent
 * counter and a scene-bound HUD then listen to the same mission event, showing that the HUD reads
 * the new count only because the counter subscribed first. Leaving the scene must remove the HUD's
 * entry and keep the counter's.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/ObserverListener.h"
#include "tests/unit/foundation/FoundationFixture.h"

namespace {

// One log for all Named objects, so the order of calls between different objects can be checked.
std::vector<std::string> calls;

class Named : public engine::Behaviour {
 public:
  std::string id;
  void OnSkin(int16_t skin) { calls.push_back(id + ":" + std::to_string(skin)); }
  // The "-other" mark tells the two methods of one object apart in the log.
  void OnSkinOther(int16_t skin) { calls.push_back(id + "-other:" + std::to_string(skin)); }
};

// Stands in for the score handler: a persistent counter that subscribes once, when it starts.
class MissionCounter : public CustomPersistentSingleton<MissionCounter> {
 public:
  int16_t count = 0;
  void Start() override {
    // The subscription exists only once Start has run, so a frame must pass between creating the
    // counter and raising the event.
    ObserverListener::Instance()->OnMissionExecute.Subscribe(this, &MissionCounter::OnMission);
  }
  void OnDestroy() override {
    // Instance gives null after the quit notice and during teardown, when this callback can still
    // run.
    if (auto* hub = ObserverListener::Instance())
      hub->OnMissionExecute.Unsubscribe(this, &MissionCounter::OnMission);
  }
  // The sum is an int by the language's promotion rules, hence the cast back.
  void OnMission(int16_t, int16_t amount) { count = static_cast<int16_t>(count + amount); }
};

// Stands in for the level HUD: subscribes when enabled and draws the counter it reads.
class MissionHud : public engine::Behaviour {
 public:
  static inline std::vector<int> drawn;
  void OnEnable() override {
    if (auto* hub = ObserverListener::Instance())
      hub->OnMissionExecute.Subscribe(this, &MissionHud::OnMission);
  }
  void OnDestroy() override {
    if (auto* hub = ObserverListener::Instance())
      hub->OnMissionExecute.Unsubscribe(this, &MissionHud::OnMission);
  }
  // The amount is ignored and the counter is read instead, so the drawn number is right only if
  // the counter's callback ran earlier in the same Raise.
  void OnMission(int16_t, int16_t) { drawn.push_back(MissionCounter::Instance()->count); }
};

class ObserverListenerTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    calls.clear();
    MissionHud::drawn.clear();
  }
  Named* Make(const std::string& id) {
    auto* n = engine::GameObject::Create(id)->AddComponent<Named>();
    n->id = id;
    return n;
  }
};

TEST_F(ObserverListenerTest, CallbacksRunInSubscriptionOrderAndUnsubscribeRemovesTheFirstEqual) {
  auto& ev = ObserverListener::Instance()->OnSkinItemSwitch;
  Named* a = Make("a");
  Named* b = Make("b");
  ev.Subscribe(a, &Named::OnSkin);
  ev.Subscribe(b, &Named::OnSkin);
  ev.Subscribe(a, &Named::OnSkinOther);
  // A repeated subscription is kept as a second entry, so one Raise calls the method twice.
  ev.Subscribe(a, &Named::OnSkin);
  ev.Raise(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:3", "b:3", "a-other:3", "a:3"}));

  // Same object and same method: only the first such entry goes.
  calls.clear();
  ev.Unsubscribe(a, &Named::OnSkin);
  ev.Raise(4);
  // The order shows which entry went: had the last one been removed, "a:4" would come before
  // "b:4".
  EXPECT_EQ(calls, (std::vector<std::string>{"b:4", "a-other:4", "a:4"}));

  // Another object's or another method's entries are no match.
  calls.clear();
  // Here the object matches but the method does not, and on the next line it is the other way
  // round. All three remaining entries must survive.
  ev.Unsubscribe(b, &Named::OnSkinOther);
  ev.Unsubscribe(Make("c"), &Named::OnSkin);
  ev.Raise(5);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(ObserverListenerTest, RaisingWithoutListenersDoesNothing) {
  ObserverListener* hub = ObserverListener::Instance();
  EXPECT_FALSE(hub->OnBuyClickFail.HasListeners());
  hub->OnBuyClickFail.Raise();
  hub->OnLevelDifficultySelected.Raise(4, DifficultyIndex::Hard);
  hub->OnChangeInGameValue.Raise(0, 1);
  SUCCEED();
}

TEST_F(ObserverListenerTest, HudShowsTheAlreadyIncrementedCounter) {
  // The counter starts in the first scene, before any level's HUD exists.
  MissionCounter::Instance();
  // This frame runs the counter's Start and so puts it ahead of the HUD in the list.
  Frames(1);
  engine::SceneManager::RegisterScene(
      "Level", [] { engine::GameObject::Create("HUD")->AddComponent<MissionHud>(); });
  engine::SceneManager::LoadSceneAsync("Level");
  Frames(2);
  ASSERT_EQ(ActiveScene(), "Level");

  ObserverListener::Instance()->OnMissionExecute.Raise(IDMission::KILL_HUMAN, 1);
  ObserverListener::Instance()->OnMissionExecute.Raise(IDMission::KILL_HUMAN, 1);
  // Drawing before counting would give 0 and 1 instead.
  EXPECT_EQ(MissionHud::drawn, (std::vector<int>{1, 2}));

  // With the level gone only the counter listens.
  engine::SceneManager::RegisterScene("Menu", [] {});
  engine::SceneManager::LoadSceneAsync("Menu");
  Frames(2);
  ObserverListener::Instance()->OnMissionExecute.Raise(IDMission::KILL_HUMAN, 1);
  // The third event reached the counter, while the HUD's list stays at the two numbers drawn
  // before its scene was unloaded.
  EXPECT_EQ(MissionCounter::Instance()->count, 3);
  EXPECT_EQ(MissionHud::drawn.size(), 2u);
  EXPECT_EQ(ObserverListener::Instance()->OnMissionExecute.ListenerCount(), 1);
}

}  // namespace
