/*
 * Checks the life of persistent singletons: they are created or found on the first request, kept
 * across scene loads, and refused once the application quits. CoinManager counts its lifecycle
 * callbacks in statics and subscribes to the hub, itself such a singleton, so a surplus copy would
 * show up in the counts or as a doubled listener. LateListener asks for the hub while being
 * destroyed, which is when a request could wrongly bring a new manager to life. Runtime::Reset
 * begins a fresh run after a quit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/ObserverListener.h"
#include "tests/unit/foundation/FoundationFixture.h"

namespace {

// A manager with state of its own and a hub subscription, like the currency handler.
class CoinManager : public CustomPersistentSingleton<CoinManager> {
 public:
  // Static counts cover every copy, including one that has already destroyed itself; the fixture
  // sets them back to zero for each test.
  static inline int awakeCount = 0;
  static inline int enableCount = 0;
  static inline int startCount = 0;
  static inline int creationWorkCount = 0;
  int coins = 0;
  int currencyEvents = 0;

  void Awake() override {
    // The base decides which copy is the instance, so it must run before IsInstance is asked
    // below.
    CustomPersistentSingleton::Awake();
    ++awakeCount;
    // Work that may happen only once belongs behind this check, as Awake also runs on a surplus
    // copy.
    if (IsInstance()) ++creationWorkCount;
  }
  void OnEnable() override {
    ++enableCount;
    // The hub can be null here and in OnDisable, because Instance hands out nothing during
    // shutdown.
    if (auto* hub = ObserverListener::Instance())
      hub->OnChangeCurrency.Subscribe(this, &CoinManager::OnCurrency);
  }
  void OnDisable() override {
    if (auto* hub = ObserverListener::Instance())
      hub->OnChangeCurrency.Unsubscribe(this, &CoinManager::OnCurrency);
  }
  void Start() override { ++startCount; }
  void OnCurrency(CurrencyIndex) { ++currencyEvents; }

  static void ResetCounts() { awakeCount = enableCount = startCount = creationWorkCount = 0; }
};

// A scene listener that unsubscribes when destroyed, as the level HUD does.
class LateListener : public engine::Behaviour {
 public:
  static inline std::vector<bool> hubSeenAtDestroy;
  void OnDestroy() override {
    ObserverListener* hub = ObserverListener::Instance();
    // Recorded for each destroyed listener, since the object is gone by the time the test can
    // look.
    hubSeenAtDestroy.push_back(hub != nullptr);
    if (hub) hub->OnBuyClickFail.Unsubscribe(this, &LateListener::OnFail);
  }
  void OnFail() {}
};

class SingletonTest : public FoundationTest {
 protected:
  void SetUp() override {
    FoundationTest::SetUp();
    CoinManager::ResetCounts();
    LateListener::hubSeenAtDestroy.clear();
  }
  // Inactive objects count by default, so a copy that was merely switched off would still be
  // noticed.
  static size_t Live(bool includeInactive = true) {
    return engine::GameObject::FindObjectsOfType<CoinManager>(includeInactive).size();
  }
};

TEST_F(SingletonTest, InstanceCreatesOneOnDemandAndKeepsItAcrossLoads) {
  EXPECT_EQ(Live(), 0u);
  CoinManager* first = CoinManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CoinManager::Instance(), first);
  EXPECT_EQ(Live(), 1u);
  EXPECT_EQ(CoinManager::awakeCount, 1);
  // An object made on demand has no name, unlike one placed in a scene.
  EXPECT_EQ(first->gameObject()->name, "");

  engine::SceneManager::RegisterScene("Empty", [] {});
  engine::SceneManager::LoadSceneAsync("Empty");
  Frames(2);
  ASSERT_EQ(ActiveScene(), "Empty");
  EXPECT_EQ(CoinManager::Instance(), first);
  EXPECT_EQ(Live(), 1u);
}

TEST_F(SingletonTest, InstanceFindsOnePlacedInTheSceneInsteadOfCreating) {
  auto* go = engine::GameObject::Create("Managers");
  auto* placed = go->AddComponent<CoinManager>();
  // The placed component is returned although nothing asked for the singleton before it was added.
  EXPECT_EQ(CoinManager::Instance(), placed);
  EXPECT_EQ(Live(), 1u);
}

TEST_F(SingletonTest, SecondCopyDestroysItselfAndLeavesTheFirstsState) {
  CoinManager* first = CoinManager::Instance();
  // A recognisable value: a replaced instance would start again from 0.
  first->coins = 42;
  ObserverListener* hub = ObserverListener::Instance();
  ASSERT_EQ(hub->OnChangeCurrency.ListenerCount(), 1);

  // The managers' scene loaded again brings a second coin manager and a second hub.
  engine::SceneManager::RegisterScene("Managers", [] {
    engine::GameObject::Create("CoinManager")->AddComponent<CoinManager>();
    engine::GameObject::Create("Hub")->AddComponent<ObserverListener>();
  });
  engine::SceneManager::LoadSceneAsync("Managers");
  Frames(3);
  ASSERT_EQ(ActiveScene(), "Managers");

  EXPECT_EQ(CoinManager::Instance(), first);
  EXPECT_EQ(first->coins, 42);
  EXPECT_EQ(Live(), 1u);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<ObserverListener>(true).size(), 1u);
  EXPECT_EQ(ObserverListener::Instance(), hub);
  // The copy ran its creation step but never enabled, started or did creation work of its own.
  EXPECT_EQ(CoinManager::awakeCount, 2);
  EXPECT_EQ(CoinManager::creationWorkCount, 1);
  EXPECT_EQ(CoinManager::enableCount, 1);
  EXPECT_EQ(CoinManager::startCount, 1);
  // The first one's subscription is intact and not doubled.
  hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
  // One event raises the count by one; a leftover subscription from the copy would show in the
  // listener count below.
  EXPECT_EQ(first->currencyEvents, 1);
  EXPECT_EQ(hub->OnChangeCurrency.ListenerCount(), 1);
}

TEST_F(SingletonTest, NothingIsHandedOutOrCreatedAfterTheQuitNotice) {
  ObserverListener* hub = ObserverListener::Instance();
  CoinManager::Instance();
  auto* scene = engine::GameObject::Create("HUD")->AddComponent<LateListener>();
  hub->OnBuyClickFail.Subscribe(scene, &LateListener::OnFail);

  engine::Application::Quit();
  // The quit is carried out by this frame, which also destroys the objects.
  Frames(1);
  ASSERT_TRUE(engine::Runtime::Get().HasQuit());

  EXPECT_EQ(ObserverListener::Instance(), nullptr);
  EXPECT_EQ(CoinManager::Instance(), nullptr);
  // An empty world also shows that no manager was created by a callback during shutdown.
  EXPECT_TRUE(engine::Runtime::Get().Objects().empty());
  // The HUD went down while the hub object still stood, and was already refused the hub.
  ASSERT_EQ(LateListener::hubSeenAtDestroy.size(), 1u);
  EXPECT_FALSE(LateListener::hubSeenAtDestroy[0]);
}

TEST_F(SingletonTest, AResetStartsAFreshRunAfterAQuit) {
  CoinManager::Instance()->coins = 5;
  engine::Application::Quit();
  Frames(1);
  ASSERT_EQ(CoinManager::Instance(), nullptr);

  // Reset lifts the refusal left by the quit, so Instance may create again.
  engine::Runtime::Get().Reset();
  CoinManager* fresh = CoinManager::Instance();
  ASSERT_NE(fresh, nullptr);
  // A new object with default state, not the one that held 5 coins.
  EXPECT_EQ(fresh->coins, 0);
}

TEST_F(SingletonTest, TeardownDoesNotCreateManagers) {
  // A listener destroyed by the reset asks for a hub that never existed.
  engine::GameObject::Create("HUD")->AddComponent<LateListener>();
  engine::Runtime::Get().Reset();
  ASSERT_EQ(LateListener::hubSeenAtDestroy.size(), 1u);
  // The request was answered with null instead of a new hub. A hub created at this point would
  // have been left behind in the world checked below.
  EXPECT_FALSE(LateListener::hubSeenAtDestroy[0]);
  EXPECT_TRUE(engine::Runtime::Get().Objects().empty());
}

TEST_F(SingletonTest, OutsidePlayModeTheCreationStepDoesNothing) {
  // A global flag, so it is turned back on before the checks; left off, it would affect the tests
  // that follow.
  engine::Application::isPlaying = false;
  auto* go = engine::GameObject::Create("Managers");
  go->AddComponent<CoinManager>();
  engine::Application::isPlaying = true;
  // The handles match because the object was not moved out of the active scene to be kept across
  // loads.
  EXPECT_EQ(go->scene().handle, engine::SceneManager::GetActiveScene().handle);
}

}  // namespace
