// The pool list: actors outside the area are handed back to their spawners, which drop them
// from the list being walked.
#include "engine/pool/SpawnPool.h"
#include "game/world/IDespawnable.h"
#include "game/world/ISpawner.h"
#include "tests/unit/culling/CullingFixture.h"

namespace {

// Declared ahead because the actor points to its spawner while the spawner's functions need the
// complete actor. For the same reason the actor's despawn function is defined after both classes.
class TestActorSpawner;

// A pooled actor; a police car refuses to go.
class TestActor : public engine::Behaviour, public IDespawnable {
 public:
  TestActorSpawner* spawnerRef = nullptr;
  int index = -1;
  bool police = false;
  // Counts the requests to go, refused ones included.
  int asked = 0;
  void DespawnOutSideCameraView() override;
};

// A spawner with one actor per spawn point, announcing to the pool list.
class TestActorSpawner : public engine::Behaviour, public ISpawner {
 public:
  engine::Ref<UpdateCheckListListener> optimizeListener;
  engine::SpawnPool* pool = nullptr;
  engine::Prefab actor{"Actor", [](engine::GameObject& go) { go.AddComponent<TestActor>(); }};
  // True while the actor of that spawn point is out. Build must size it before the first spawn,
  // since the index is not checked.
  std::vector<bool> existList;
  int positionIndex = 0;
  TestActor* lastSpawned = nullptr;

  void SpawnOne(Vector3 at, engine::Quaternion rotation) override {
    engine::GameObject* go = pool->Spawn(actor, at, rotation);
    auto* a = go->GetComponent<TestActor>();
    // The actor's fields are filled in before the event is raised, so a listener sees a finished
    // actor that knows its spawner and spawn point.
    a->spawnerRef = this;
    a->index = positionIndex;
    lastSpawned = a;
    existList[static_cast<size_t>(positionIndex)] = true;
    if (optimizeListener)
      optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kSpawned,
                                                   go->transform());
  }
  // The removal is announced while the actor is still out of the pool. During a pass this erases
  // the entry from the very list being walked, because the pass itself led here.
  void DespawnOne(engine::GameObject* target) override {
    if (optimizeListener)
      optimizeListener->OnUpdatePoolOptimize.Raise(UpdateCheckListListener::kDespawned,
                                                   target->transform());
    existList[static_cast<size_t>(target->GetComponent<TestActor>()->index)] = false;
    pool->Despawn(target);
  }
};

void TestActor::DespawnOutSideCameraView() {
  ++asked;
  // A police car returns without calling the spawner, so nothing is announced and its entry stays.
  if (!police && spawnerRef) spawnerRef->DespawnOne(gameObject());
}

class PoolCullingTest : public CullingTest {
 protected:
  void Build(int points) {
    BuildCullingLevel();
    auto* poolObject = engine::GameObject::Create("ActorPool");
    actors = engine::GameObject::Create("Actors")->AddComponent<TestActorSpawner>();
    actors->pool = poolObject->AddComponent<engine::SpawnPool>("ActorPool");
    actors->pool->AddTemplate(actors->actor, points);
    actors->optimizeListener = listener;
    actors->existList.assign(static_cast<size_t>(points), false);
    list = AddPoolList();
    // The list receives its listener after it is created, so a frame has to pass before it hears
    // of spawns.
    Frames(1);
  }
  TestActor* SpawnAt(int point, Vector3 at) {
    actors->positionIndex = point;
    actors->SpawnOne(at, engine::Math::Identity());
    // SpawnOne returns nothing, so the spawner remembers its latest actor for the tests.
    return actors->lastSpawned;
  }
  TestActorSpawner* actors = nullptr;
  PoolLOD* list = nullptr;
};

TEST_F(PoolCullingTest, CulledActorGoesBackToItsPoolAndFreesItsSpawnPoint) {
  Build(2);
  TestActor* near = SpawnAt(0, Vector3(10.0f, 0.0f, 0.0f));
  // 80 squared is 6400, outside 4500; the near actor gives 100.
  TestActor* far = SpawnAt(1, Vector3(0.0f, 0.0f, 80.0f));
  ASSERT_EQ(list->listToOptimize.size(), 2u);
  RunFor(0.1);
  EXPECT_EQ(far->asked, 0) << "the first pass comes one period after the start";
  RunFor(0.15);
  EXPECT_EQ(far->asked, 1);
  EXPECT_FALSE(far->gameObject()->activeSelf());
  EXPECT_FALSE(actors->pool->IsSpawned(far->gameObject()));
  // Only the culled actor's spawn point is freed, found through the index stored at its spawn.
  EXPECT_FALSE(actors->existList[1]);
  EXPECT_TRUE(actors->existList[0]);
  ASSERT_EQ(list->listToOptimize.size(), 1u);
  EXPECT_EQ(list->listToOptimize[0].Item2.get(), near->transform());
  EXPECT_EQ(near->asked, 0);
}

TEST_F(PoolCullingTest, APassSkipsTheActorThatMovesIntoAHandedBackOnesPlace) {
  Build(10);
  std::vector<TestActor*> out;
  for (int i = 0; i < 10; ++i) out.push_back(SpawnAt(i, Vector3(100.0f + i, 0.0f, 0.0f)));
  // Called directly, this runs one pass without waiting for the timer. Actor 0 is handed back at
  // index 0, actor 1 moves into its place, and the pass goes on to index 1, which now holds actor
  // 2. So the even ones go and the odd ones wait.
  list->CheckAllObject();
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(out[static_cast<size_t>(i)]->asked, i % 2 == 0 ? 1 : 0) << i;
  EXPECT_EQ(list->listToOptimize.size(), 5u);
  // Each later pass skips the same way: 5 left, then 2, then 1, then none.
  const size_t left[] = {2, 1, 0};
  // With five entries the first, third and fifth go, leaving two; then one of those two goes, then
  // the last.
  for (size_t expected : left) {
    list->CheckAllObject();
    EXPECT_EQ(list->listToOptimize.size(), expected);
  }
  // Skipping only delays: over the four passes each actor is asked exactly once.
  for (TestActor* a : out) EXPECT_EQ(a->asked, 1);
  for (bool exists : actors->existList) EXPECT_FALSE(exists);
}

TEST_F(PoolCullingTest, PoliceCarRefusesAndStaysRegistered) {
  Build(1);
  TestActor* police = SpawnAt(0, Vector3(100.0f, 0.0f, 0.0f));
  police->police = true;
  list->CheckAllObject();
  list->CheckAllObject();
  // Asked again in each pass, as refusing leaves it outside and registered.
  EXPECT_EQ(police->asked, 2);
  EXPECT_TRUE(police->gameObject()->activeSelf());
  EXPECT_EQ(list->listToOptimize.size(), 1u);
}

TEST_F(PoolCullingTest, ActorRespawnedBetweenPassesIsCheckedOnceAsTheNewRegistration) {
  Build(2);
  TestActor* a = SpawnAt(0, Vector3(100.0f, 0.0f, 0.0f));
  actors->DespawnOne(a->gameObject());
  TestActor* again = SpawnAt(1, Vector3(0.0f, 0.0f, 100.0f));
  ASSERT_EQ(again, a);  // the pool hands the same object out again
  // A leftover entry from the first spawn would refer to the same object, which would then be
  // listed twice.
  ASSERT_EQ(list->listToOptimize.size(), 1u);
  list->CheckAllObject();
  EXPECT_EQ(a->asked, 1);
  EXPECT_TRUE(list->listToOptimize.empty());
  // The respawn overwrote the actor's index with 1, so it is the new spawn point that is freed.
  EXPECT_FALSE(actors->existList[1]);
}

TEST_F(PoolCullingTest, ListWithoutAListenerRunsOverNothing) {
  BuildLevel();
  // No listener is assigned, so the list must start and run its passes with a null reference and
  // no entries.
  auto* list = engine::GameObject::Create("Pool culling")->AddComponent<PoolLOD>();
  RunFor(1.0);
  EXPECT_TRUE(list->listToOptimize.empty());
}

}  // namespace
