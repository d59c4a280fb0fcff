// The culling set-up of a level: the shipped file, the faults a file can carry, and the test
// level scene built from it.
#include "content/citymap/CityMapLoader.h"
#include "content/scenes/CityLevelScene.h"
#include "content/scenes/TestLevelScene.h"
#include "engine/core/SceneManager.h"
#include "engine/graphics/MeshRenderer.h"
#include "game/culling/CullingSettings.h"
#include "game/data/ResourceHandler.h"
#include "game/world/Car.h"
#include "game/world/HumanBehavior.h"
#include "game/world/Soldier.h"
#include "tests/unit/culling/CullingFixture.h"

namespace {

TEST(CullingSettingsTest, ShippedTestLevelReads) {
  CullingSettings s;
  std::string error;
  // HORDE_SOURCE_DIR has to expand to a string literal, because it is joined to the path at
  // compile time.
  ASSERT_TRUE(
      CullingSettings::Read(HORDE_SOURCE_DIR "/content/data/culling.json", "test", s, error))
      << error;
  EXPECT_FLOAT_EQ(s.refreshTime, 0.2f);
  // A squared distance: 4500 is a ground radius of about 67 units. The other culling tests work
  // out their positions from this number and from the 0.2 s period.
  EXPECT_FLOAT_EQ(s.radiusToCheck, 4500.0f);
  EXPECT_TRUE(s.horde);
  EXPECT_TRUE(s.hordeColliders);
  EXPECT_TRUE(s.pooledActors);
}

TEST(CullingSettingsTest, MembersAreReadAndDefaulted) {
  CullingSettings s;
  std::string error;
  // The text leaves out refreshTime and pooledActors, so the checks on them show the defaults, 0.2
  // and true, next to values that were really read.
  ASSERT_TRUE(CullingSettings::Parse(
      R"({"formatVersion": 1, "levels": {"a": {"radiusToCheck": 900, "horde": false,
          "scenery": [{"parent": "Trees"}, {"parent": "Fences", "canTurnOffCollider": true}]}}})",
      "a", s, error))
      << error;
  EXPECT_FLOAT_EQ(s.refreshTime, 0.2f);
  EXPECT_FLOAT_EQ(s.radiusToCheck, 900.0f);
  EXPECT_FALSE(s.horde);
  EXPECT_TRUE(s.pooledActors);
  ASSERT_EQ(s.scenery.size(), 2u);
  EXPECT_EQ(s.scenery[0].parent, "Trees");
  // Without the member a scenery entry keeps its colliders on; switching them off has to be asked
  // for.
  EXPECT_FALSE(s.scenery[0].canTurnOffCollider);
  EXPECT_EQ(s.scenery[1].parent, "Fences");
  EXPECT_TRUE(s.scenery[1].canTurnOffCollider);
}

TEST(CullingSettingsTest, FaultsAreRefusedWithTheirReasonAndLeaveTheSettingsAlone) {
  // Each text carries one fault, and reason is only a fragment looked for anywhere in the message,
  // so the rest of the wording may change. The two horde rows show that the member may be a
  // boolean or an object with its own members. The radiusTocheck row differs from the real name by
  // the case of one letter: unknown members are refused, so a misspelt one cannot quietly leave
  // the default in force.
  struct Case {
    const char* text;
    const char* reason;
  } cases[] = {
      {R"({"formatVersion": 2, "levels": {"a": {}}})", "unknown format version"},
      {R"({"formatVersion": 1, "levels": {"a": {}})", "malformed JSON"},
      {R"({"formatVersion": 1})", "no \"levels\""},
      {R"({"formatVersion": 1, "levels": {"b": {}}})", "no culling set-up for level \"a\""},
      {R"({"formatVersion": 1, "levels": {"a": {"refreshTime": 0}}})", "\"refreshTime\" must be"},
      {R"({"formatVersion": 1, "levels": {"a": {"radiusToCheck": -1}}})", "\"radiusToCheck\""},
      {R"({"formatVersion": 1, "levels": {"a": {"radiusToCheck": "far"}}})", "\"radiusToCheck\""},
      {R"({"formatVersion": 1, "levels": {"a": {"horde": 1}}})", "\"horde\" must be"},
      {R"({"formatVersion": 1, "levels": {"a": {"horde": {"canTurnOffCollider": "yes"}}}})",
       "horde: \"canTurnOffCollider\""},
      {R"({"formatVersion": 1, "levels": {"a": {"scenery": [{"parent": ""}]}}})",
       "scenery[0]: \"parent\""},
      {R"({"formatVersion": 1, "levels": {"a": {"scenery": {"parent": "x"}}}})",
       "\"scenery\" must be a list"},
      {R"({"formatVersion": 1, "levels": {"a": {"pooledActors": null}}})", "\"pooledActors\""},
      {R"({"formatVersion": 1, "levels": {"a": {"radiusTocheck": 900}}})",
       "unknown member \"radiusTocheck\""},
      {R"({"formatVersion": 1, "levels": {"a": {"scenery": [{"parent": "x", "collider": true}]}}})",
       "scenery[0]: unknown member \"collider\""},
  };
  for (const Case& c : cases) {
    CullingSettings s;
    // A marker that differs from the shipped 4500 and from every radius in the table. If it
    // survives, the failed Parse did not write the radius before finding the fault.
    s.radiusToCheck = 1.0f;
    std::string error;
    EXPECT_FALSE(CullingSettings::Parse(c.text, "a", s, error)) << c.text;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << " -> " << error;
    EXPECT_FLOAT_EQ(s.radiusToCheck, 1.0f) << c.text;
  }
  CullingSettings s;
  std::string error;
  // A missing file is reported the same way as a bad one, by a false result and a text in error.
  EXPECT_FALSE(CullingSettings::Read(HORDE_BINARY_DIR "/no-such.json", "a", s, error));
  EXPECT_NE(error.find("file not found"), std::string::npos);
}

TEST_F(CullingTest, TestLevelGivesTheHordeItsCullingListener) {
  ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/content/data/tables.json");
  content::BuildTestLevelScene();
  Frames(1);
  auto* horde = engine::GameObject::FindObjectOfType<SpawnerZombie>();
  ASSERT_TRUE(horde);
  ASSERT_TRUE(horde->optimizeListener);
  auto* list = engine::GameObject::FindObjectOfType<NonStaticHideShowLOD>();
  ASSERT_TRUE(list);
  EXPECT_TRUE(list->CanTurnOffCollider);
  // The spawner and both lists must share one listener object. With a second one the spawner would
  // announce where no list is subscribed.
  EXPECT_EQ(list->updateCheckListListener.get(), horde->optimizeListener.get());
  // Exactly one subscription: a list that subscribed twice would be told of each zombie twice.
  EXPECT_EQ(horde->optimizeListener->OnUpdateNonStaticOptimize.ListenerCount(), 1);
  auto* pool = engine::GameObject::FindObjectOfType<PoolLOD>();
  ASSERT_TRUE(pool);
  EXPECT_EQ(pool->updateCheckListListener.get(), horde->optimizeListener.get());
  EXPECT_EQ(horde->optimizeListener->OnUpdatePoolOptimize.ListenerCount(), 1);

  // One spawn goes the whole way: the spawner raises the event on the shared listener and the list
  // adds an entry. The count of 1 also needs the first frame to have registered nobody.
  horde->SpawnOne(Vector3(3.0f, 0.0f, 3.0f), engine::Math::Identity());
  EXPECT_EQ(list->listToOptimize.size(), 1u);
  ResourceHandler::SetDataPath("");
}

TEST_F(CullingTest, CityLevelHidesTheScenerySetUnderItsMapsCullingParents) {
  ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/content/data/tables.json");
  // The map is loaded here separately from the scene, to give the expected parent names and
  // collider flags.
  const CityMapLoadResult loaded = CityMapLoader::LoadFile(CityMapLoader::DefaultMapPath(0));
  ASSERT_TRUE(loaded.map) << loaded.error;
  // With no parents the loop below would check nothing and still pass.
  ASSERT_FALSE(loaded.map->cullingParents.empty());
  content::BuildCityLevelScene(0);
  Frames(1);
  const Vector3 leaderAt =
      engine::GameObject::FindWithTag(Tag::TAG_Rozidor)->transform()->position();
  // The conditional expression in the loop yields one of these two variables itself, not a copy,
  // so the increment counts the child on the right side.
  int hidden = 0, shown = 0;
  for (const MapCullingParent& p : loaded.map->cullingParents) {
    engine::GameObject* parent = engine::GameObject::Find(p.name);
    ASSERT_TRUE(parent) << p.name;
    auto* list = parent->GetComponent<StaticHideShowLOD>();
    ASSERT_TRUE(list) << p.name;
    EXPECT_EQ(list->canTurnOffCollider, p.canTurnOffCollider) << p.name;
    // Only direct children become entries; what lies deeper is switched along with them.
    EXPECT_EQ(list->listToOptimize.size(), parent->transform()->childCount()) << p.name;
    for (engine::Transform* child : parent->transform()->children()) {
      const Vector3 d = child->position() - leaderAt;
      const float d2 = d.x * d.x + d.z * d.z;
      // The band runs from 4400 to 4600 squared, which is about 66.3 to 67.8 units. A small step
      // of the leader between the list's check and this one can change the answer only near the
      // boundary.
      if (std::fabs(d2 - 4500.0f) < 100.0f) continue;  // the leader may have stepped since
      const bool inside = d2 <= 4500.0f;
      auto* look = child->GetComponent<engine::MeshRenderer>();
      ASSERT_TRUE(look) << child->gameObject()->name;
      EXPECT_EQ(look->enabled(), inside) << child->gameObject()->name;
      (inside ? shown : hidden)++;
    }
  }
  // Both sides must occur, or a scene that hid everything or nothing could pass.
  EXPECT_GT(hidden, 0);
  EXPECT_GT(shown, 0);
  ResourceHandler::SetDataPath("");
}

TEST_F(CullingTest, CityLevelRegistersItsWholePopulationFromTheFirstSpawns) {
  ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/content/data/tables.json");
  // The rates are set before the scene is built, and high enough for each kind of actor to appear
  // within the 3 seconds run below; the checks at the end fail if one kind is absent.
  DifficultHandler* d = DifficultHandler::Instance();
  d->SpawnHumanRate = 20.0f;
  d->SpawnSoldierRate = 4.0f;
  d->SpawnCarRate = 4.0f;
  d->SpawnMadCarRate = 2.0f;
  d->SoldierSpeed = 1.5f;
  content::BuildCityLevelScene(0);
  auto* list = engine::GameObject::FindObjectOfType<PoolLOD>();
  ASSERT_TRUE(list);
  RunFor(3.0);
  // Compares transforms by identity, as Item2 refers to the actor's transform.
  auto registered = [list](const engine::Component* c) {
    for (const auto& item : list->listToOptimize)
      if (item.Item2.get() == c->transform()) return true;
    return false;
  };
  size_t walking = 0;
  for (HumanBehavior* h : engine::GameObject::FindObjectsOfType<HumanBehavior>()) {
    // Humans that are not normal are left out of the count, so the total at the end also requires
    // that they are not registered.
    if (!h->isNormal) continue;
    ++walking;
    EXPECT_TRUE(registered(h)) << h->gameObject()->name;
  }
  const auto soldiers = engine::GameObject::FindObjectsOfType<Soldier>();
  const auto cars = engine::GameObject::FindObjectsOfType<Car>();
  for (const Soldier* s : soldiers) EXPECT_TRUE(registered(s));
  for (const Car* c : cars) EXPECT_TRUE(registered(c));
  EXPECT_GT(walking, 0u);
  EXPECT_FALSE(soldiers.empty());
  EXPECT_FALSE(cars.empty());
  // Each actor was found in the list above, so equal totals leave no room for a duplicate, an
  // entry of an actor that has gone, or one of another kind.
  EXPECT_EQ(list->listToOptimize.size(), walking + soldiers.size() + cars.size());
  ResourceHandler::SetDataPath("");
}

}  // namespace
