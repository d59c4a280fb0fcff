/*
 * Checks the life of pooled objects: preloading, reuse, delayed and mistaken returns, growth, and
 * removal along with a scene. Every test builds a pool around a "Blood" template whose copies
 * write their hooks to a shared log, while a debug sink gathers error lines. Hook counts, pool
 * counters and captured errors are then compared after spawns, despawns and frames. Frames matter
 * because Start, delayed despawns, scene loads and destruction are looked at after the runtime has
 * moved on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

class PoolTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sink captures this fixture, so TearDown has to remove it before the fixture goes away.
    Debug::SetSink([this](LogType t, const std::string& m) {
      if (t == LogType::Error) errors.push_back(m);
    });
  }
  void TearDown() override {
    Debug::SetSink(nullptr);
    EngineTest::TearDown();
  }
  // A "Blood" effect that records its hooks, and a pool holding `preload` of them.
  Prefab BloodPrefab() {
    // Each call builds a new Prefab, yet the tests expect copies to be reused. What ties a spawn
    // to its template is therefore the name "Blood", not the Prefab object.
    return Prefab("Blood", [this](GameObject& go) { go.AddComponent<Recorder>(&log, "blood"); });
  }
  SpawnPool* MakePool(int preload, const std::string& name = "PoolUI") {
    auto* pool = GameObject::Create(name)->AddComponent<SpawnPool>(name);
    pool->AddTemplate(BloodPrefab(), preload);
    return pool;
  }
  int Count(const std::string& entry) const {
    return static_cast<int>(std::count(log.begin(), log.end(), entry));
  }
  size_t LiveObjects() const {
    size_t n = 0;
    // Null slots in the runtime's object list are skipped, so the count covers existing objects.
    for (auto& go : Runtime::Get().Objects()) n += go != nullptr;
    return n;
  }
  std::vector<std::string> errors;
};

}  // namespace

TEST_F(PoolTest, PooledObjectAwakesOnceAndIsEnabledAndDisabledOnEverySpawn) {
  SpawnPool* pool = MakePool(1);
  EXPECT_TRUE(log.empty()) << "a preloaded copy waits inactive";
  GameObject* first = nullptr;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = pool->Spawn(BloodPrefab(), Vector3(i, 0, 0));
    ASSERT_NE(go, nullptr);
    if (!first) first = go;
    EXPECT_EQ(go, first) << "the one copy is reused";
    EXPECT_TRUE(go->activeInHierarchy());
    EXPECT_FLOAT_EQ(go->transform()->position().x, float(i));
    EXPECT_TRUE(pool->IsSpawned(go));
    // The frame gives Start a chance to run before the copy goes back. Start must still be counted
    // once over three rounds.
    Frames(1);
    pool->Despawn(go);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(pool->IsSpawned(go));
  }
  EXPECT_EQ(Count("blood:Awake"), 1);
  EXPECT_EQ(Count("blood:Start"), 1);
  EXPECT_EQ(Count("blood:OnEnable"), 3);
  EXPECT_EQ(Count("blood:OnDisable"), 3);
  EXPECT_TRUE(errors.empty());
}

TEST_F(PoolTest, WarmPoolCreatesNothingOnSpawn) {
  SpawnPool* pool = MakePool(3);
  // Taken after the preload, so any object made by a later spawn would raise the count.
  const size_t objects = LiveObjects();
  EXPECT_EQ(pool->createdCount(), 3);
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(pool->Spawn(BloodPrefab(), Vector3(0.0f)));
  EXPECT_EQ(pool->createdCount(), 3);
  EXPECT_EQ(LiveObjects(), objects);
  EXPECT_EQ(pool->spawned(), out) << "spawn order";

  // A fourth grows the pool; once back, it is reused as well.
  GameObject* extra = pool->Spawn("Blood", Vector3(0.0f));
  EXPECT_EQ(pool->createdCount(), 4);
  for (GameObject* go : pool->spawned()) pool->Despawn(go);
  EXPECT_EQ(pool->SpawnedCount(), 0);
  for (int i = 0; i < 4; ++i) pool->Spawn(BloodPrefab(), Vector3(0.0f));
  EXPECT_EQ(pool->createdCount(), 4);
  EXPECT_TRUE(pool->IsSpawned(extra));
  // All four copies are out again, and the instance count agrees with the created count because
  // none was destroyed.
  EXPECT_EQ(pool->InstanceCount("Blood"), 4);
}

TEST_F(PoolTest, DespawnWithDelayWaitsInGameTime) {
  SpawnPool* pool = MakePool(1);
  GameObject* go = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  pool->Despawn(go, 0.8f);
  Frames(47);  // 0.783 s
  EXPECT_TRUE(pool->IsSpawned(go));
  Time::timeScale = 0.0f;  // a pop-up stops game time: the effect stays
  Frames(60);
  EXPECT_TRUE(pool->IsSpawned(go));
  Time::timeScale = 1.0f;
  // The 48th running frame brings game time to 48 / 60 = 0.8 s, the delay asked for. The 60 frames
  // at time scale 0 added nothing.
  Frames(1);
  EXPECT_FALSE(pool->IsSpawned(go));
  EXPECT_FALSE(go->activeSelf());
  EXPECT_TRUE(errors.empty());
}

TEST_F(PoolTest, StaleDelayedDespawnLeavesTheNextSpawnAlone) {
  SpawnPool* pool = MakePool(1);
  GameObject* go = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  pool->Despawn(go, 0.5f);
  pool->Despawn(go);                                              // the caller returns it early
  GameObject* again = pool->Spawn(BloodPrefab(), Vector3(0.0f));  // and it is handed out again
  ASSERT_EQ(again, go);
  // One second runs past the 0.5 s deadline left over from the first spawn. That old request must
  // neither take back the second spawn nor log an error.
  Frames(60);
  EXPECT_TRUE(pool->IsSpawned(go));
  EXPECT_TRUE(errors.empty());
}

TEST_F(PoolTest, WrongDespawnsAreReportedAndChangeNothing) {
  SpawnPool* pool = MakePool(1);
  GameObject* go = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  pool->Despawn(go);
  pool->Despawn(go);
  // An assertion that stops the test, because the next line indexes the first error.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("despawned twice?"), std::string::npos) << errors[0];

  GameObject* stranger = GameObject::Create("stranger");
  pool->Despawn(stranger);
  pool->Despawn(static_cast<GameObject*>(nullptr));
  // One error from the double despawn, one from the stranger and one from the null.
  EXPECT_EQ(errors.size(), 3u);
  EXPECT_TRUE(stranger->activeSelf());

  SpawnPool* other = MakePool(0, "PoolHuman");
  GameObject* mine = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  // Returning an object to the wrong pool must not take it out of the pool that owns it.
  other->Despawn(mine);
  EXPECT_TRUE(pool->IsSpawned(mine));
  EXPECT_NE(errors.back().find("not spawned from this pool"), std::string::npos);
}

TEST_F(PoolTest, SpawnOfAnUnknownTemplateIsReportedAndStillServed) {
  SpawnPool* pool = MakePool(0);
  Prefab impact("Impact", [](GameObject&) {});
  // The prefab itself is passed, so the pool can report the missing template, register it and
  // still build a copy. The spawn by name further down has nothing to build from and returns null.
  GameObject* go = pool->Spawn(impact, Vector3(1, 2, 3));
  ASSERT_NE(go, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Spawn from a pool that has no template named \"Impact\"?"),
            std::string::npos);
  EXPECT_TRUE(pool->HasTemplate("Impact"));
  EXPECT_EQ(pool->Spawn("Explosion", Vector3(0.0f)), nullptr);
  EXPECT_EQ(errors.size(), 2u);
}

TEST_F(PoolTest, PoolsAreFoundByNameAndDieWithTheirScene) {
  // The scene's builder makes the pool while the scene loads, so the pool belongs to that scene
  // and goes with it.
  SceneManager::RegisterScene("Level 1", [this] { MakePool(2, "PoolHuman"); });
  SceneManager::RegisterScene("Start Scene", [] {});
  SpawnPool* ui = MakePool(1, "PoolUI");
  Object::DontDestroyOnLoad(ui->gameObject());
  SceneManager::LoadSceneAsync("Level 1");
  Frames(2);
  SpawnPool* humans = PoolManager::Pools("PoolHuman");
  ASSERT_NE(humans, nullptr);
  // Ref is used instead of a raw pointer because it can be tested after its object is destroyed.
  // One copy stays spawned and the other is returned, so both states are covered when the scene
  // goes.
  Ref<GameObject> human = humans->Spawn(BloodPrefab(), Vector3(0.0f));
  Ref<GameObject> despawned = humans->Spawn("Blood", Vector3(0.0f));
  humans->Despawn(despawned.get());

  SceneManager::LoadSceneAsync("Start Scene");
  Frames(2);
  EXPECT_FALSE(PoolManager::HasPool("PoolHuman"));
  EXPECT_FALSE(human) << "spawned objects go with the pool's scene";
  EXPECT_FALSE(despawned);
  EXPECT_EQ(PoolManager::Pools("PoolUI"), ui) << "a pool marked to survive loads stays";
  EXPECT_EQ(PoolManager::Pools("PoolHuman"), nullptr);
  // HasPool asks quietly. The single error comes from the failed Pools lookup just above.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no pool named \"PoolHuman\""), std::string::npos);
}

TEST_F(PoolTest, ObjectSpawnedUnderAnotherParentReturnsUnderThePool) {
  SpawnPool* pool = MakePool(1);
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetPosition(Vector3(10, 0, 0));
  GameObject* go =
      pool->Spawn(BloodPrefab(), Vector3(12, 0, 0), Math::Identity(), holder->transform());
  EXPECT_EQ(go->transform()->parent(), holder->transform());
  // Spawn takes a world position: 12 under a parent at 10 leaves a local x of 2.
  EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 2.0f);
  pool->Despawn(go);
  EXPECT_EQ(go->transform()->parent(), pool->transform());
}

TEST_F(PoolTest, ObjectDestroyedBehindThePoolsBackLeavesIt) {
  SpawnPool* pool = MakePool(1);
  GameObject* go = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  Object::Destroy(go);
  Frames(1);
  EXPECT_EQ(pool->SpawnedCount(), 0);
  EXPECT_EQ(pool->InstanceCount(), 0);
  GameObject* fresh = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  ASSERT_NE(fresh, nullptr);
  // The created count is a running total, the preloaded copy plus its replacement, and doesn't
  // drop on destruction as the instance count does.
  EXPECT_EQ(pool->createdCount(), 2);
}

TEST_F(PoolTest, CulledObjectThatIsHiddenStaysSpawnedUntilDespawned) {
  SpawnPool* pool = MakePool(2);
  GameObject* zombie = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  zombie->SetActive(false);  // hidden by the culling, still in the horde
  GameObject* next = pool->Spawn(BloodPrefab(), Vector3(0.0f));
  EXPECT_NE(next, zombie) << "a hidden spawned object is not free";
  EXPECT_TRUE(pool->IsSpawned(zombie));
  pool->Despawn(zombie);
  EXPECT_FALSE(pool->IsSpawned(zombie));
  // The other copy is still out, so the returned one is the only free copy. Spawning it must also
  // undo the earlier hiding.
  EXPECT_EQ(pool->Spawn(BloodPrefab(), Vector3(0.0f)), zombie);
  EXPECT_TRUE(zombie->activeSelf());
}
