/*
 * Compares three singleton bases through small component types: one keeps the first instance
 * across scene loads, one points to the newest instance and ends with its scene, and one lets a
 * newer instance remove the older ones. The tests put components on game objects and step frames
 * so that destruction and scene loads take effect. They then compare what Instance returns with
 * what a search of the live objects finds.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "game/ads/TVSDK_PersistentHumbleSingleton.h"
#include "game/ads/TVSDK_PersistentSingleton.h"
#include "game/ads/TVSDK_Singleton.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using TarvoSDK::Singleton::TVSDK_PersistentHumbleSingleton;
using TarvoSDK::Singleton::TVSDK_PersistentSingleton;
using TarvoSDK::Singleton::TVSDK_Singleton;

class SceneThing : public TVSDK_Singleton<SceneThing> {};
class Keeper : public TVSDK_PersistentSingleton<Keeper> {
 public:
  // A mark on the object, so a test can tell the surviving instance from a fresh one, whose value
  // is 0.
  int value = 0;
};
class Newest : public TVSDK_PersistentHumbleSingleton<Newest> {};

using SingletonBasesTest = AdsTest;

TEST_F(SingletonBasesTest, InstanceFindsOrCreatesOneAndADestroyedOneCountsAsAbsent) {
  Keeper* placed = engine::GameObject::Create("placed")->AddComponent<Keeper>();
  EXPECT_EQ(Keeper::Instance(), placed);
  engine::Object::Destroy(placed->gameObject());
  // The frame completes the destruction. Instance must then build a new object rather than return
  // the dead one.
  Frames(1);
  Keeper* created = Keeper::Instance();
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(Keeper::Instance(), created);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonBasesTest, PersistentKeepsTheFirstAcrossSceneLoads) {
  Keeper* first = Keeper::Instance();
  first->value = 7;
  engine::SceneManager::RegisterScene(
      "Other", [] { engine::GameObject::Create("copy")->AddComponent<Keeper>(); });
  engine::SceneManager::LoadSceneAsync("Other");
  // Covers the load and the removal of the extra Keeper that the loaded scene creates.
  Frames(2);
  EXPECT_EQ(Keeper::Instance(), first);
  EXPECT_EQ(Keeper::Instance()->value, 7);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(SingletonBasesTest, SceneSingletonIsTheNewestAndGoesWithItsScene) {
  SceneThing* a = engine::GameObject::Create("a")->AddComponent<SceneThing>();
  SceneThing* b = engine::GameObject::Create("b")->AddComponent<SceneThing>();
  EXPECT_EQ(SceneThing::Instance(), b);
  // The newest takes over as Instance, but the older one is not destroyed.
  EXPECT_TRUE(a->IsAlive());
  engine::SceneManager::RegisterScene("Empty", [] {});
  engine::SceneManager::LoadSceneAsync("Empty");
  Frames(2);
  EXPECT_TRUE(engine::GameObject::FindObjectsOfType<SceneThing>().empty());
}

TEST_F(SingletonBasesTest, HumbleSingletonNewestSurvivesSameFrameCopiesAllStay) {
  Newest* old = engine::GameObject::Create("old")->AddComponent<Newest>();
  EXPECT_EQ(Newest::Instance(), old);
  // Lets time pass, so that the next instance gets a strictly later InitializationTime.
  Frames(3);
  Newest* young = engine::GameObject::Create("young")->AddComponent<Newest>();
  EXPECT_GT(young->InitializationTime, old->InitializationTime);
  EXPECT_EQ(Newest::Instance(), young);
  // Instance already points to the young one; the old object is gone only after this frame.
  Frames(1);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<Newest>(), std::vector<Newest*>{young});

  // Both are created in the same frame and get equal times. Each is newer than "young", which
  // goes, but neither is older than the other, so both stay.
  Newest* twin = engine::GameObject::Create("twin")->AddComponent<Newest>();
  Newest* triplet = engine::GameObject::Create("triplet")->AddComponent<Newest>();
  Frames(1);
  EXPECT_EQ(engine::GameObject::FindObjectsOfType<Newest>(), (std::vector<Newest*>{twin, triplet}))
      << "equal times: neither is older";
}

TEST_F(SingletonBasesTest, NoInstanceAfterQuit) {
  Keeper::Instance();
  engine::Application::Quit();
  Frames(1);
  EXPECT_EQ(Keeper::Instance(), nullptr);
  // This type had no instance before the quit, so null here means that Instance refuses to create
  // one while quitting.
  EXPECT_EQ(Newest::Instance(), nullptr);
}

}  // namespace
