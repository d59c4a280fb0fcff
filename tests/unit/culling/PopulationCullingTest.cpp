// The city's population under the pool list: actors outside the area go back to their pools and
// free their spawn points, and the spawners fill the ring around the leader again.
#include "game/culling/PoolLOD.h"
#include "game/world/Car.h"
#include "game/world/Soldier.h"
#include "game/world/SpawnerLevelCar.h"
#include "game/world/SpawnerLevelMadCar.h"
#include "game/world/SpawnerSolider.h"
#include "game/world/UpdateCheckListListener.h"
#include "tests/unit/world/PopulationFixture.h"

namespace {

class PopulationCullingTest : public PopulationTest {
 protected:
  void SetUp() override {
    PopulationTest::SetUp();
    DifficultHandler* d = DifficultHandler::Instance();
    d->SpawnHumanRate = 1.0f;
    d->SpawnSoldierRate = 1.0f;
    d->SpawnCarRate = 1.0f;
    d->SpawnMadCarRate = 1.0f;
    d->SoldierSpeed = 1.5f;
    d->SoldierHP = 3.0f;
    d->CarHP = 1.5f;
    d->MadCarHP = 2.0f;
  }
  // The population on `points`, announcing to a pool list; the leader held at the origin.
  void Build(const std::vector<Vector3>& points) {
    BuildPopulation(points);
    HoldLeader();
    listener = engine::GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
    humans->optimizeListener = listener;
    list = engine::GameObject::Create("Pool Culling")->AddComponent<PoolLOD>();
    list->updateCheckListListener = listener;
  }
  void PlaceLeader(Vector3 at) { rozidor->transform()->SetPosition(at + Vector3(0, 0.05f, 0)); }
  bool Registered(const engine::Component* actor) const {
    for (const auto& item : list->listToOptimize)
      if (item.Item2.get() == actor->transform()) return true;
    return false;
  }

  UpdateCheckListListener* listener = nullptr;
  PoolLOD* list = nullptr;
};

TEST_F(PopulationCullingTest, CulledHumanGoesBackToItsPoolAndTheRingIsFilledAgain) {
  // The leader at the origin: the point north is in the ring (900), the south one too far (8100).
  Build({Vector3(0.0f, 0.0f, 30.0f), Vector3(0.0f, 0.0f, -90.0f)});
  RunFor(0.5);
  std::vector<HumanBehavior*> walking = Humans(false);
  ASSERT_EQ(walking.size(), 1u);
  HumanBehavior* first = walking[0];
  EXPECT_NEAR(first->transform()->position().z, 30.0f, 3.0f);
  EXPECT_TRUE(Registered(first));
  EXPECT_EQ(humans->numberSpawned, 1);

  // Each hand-back as the spawner announces it: the actor and whether it was back in its pool.
  std::vector<std::pair<engine::Transform*, bool>> handedBack;
  listener->OnUpdatePoolOptimize.Subscribe(
      std::function<void(int32_t, engine::Transform*)>([&](int32_t action, engine::Transform* t) {
        if (action == UpdateCheckListListener::kDespawned)
          handedBack.emplace_back(t, !humanPool->IsSpawned(t->gameObject()));
      }));

  // The leader goes south: the human is 90 away (8100 > 4500) and is handed back at the next
  // pass; the spawner's count is free again and it spawns at the point now in the ring (the pool
  // may hand out the same object again).
  PlaceLeader(Vector3(0.0f, 0.0f, -60.0f));
  RunFor(0.21);
  ASSERT_EQ(handedBack.size(), 1u);
  EXPECT_EQ(handedBack[0].first, first->transform());
  EXPECT_TRUE(handedBack[0].second) << "back in its pool";
  RunFor(0.5);
  walking = Humans(false);
  ASSERT_EQ(walking.size(), 1u);
  EXPECT_NEAR(walking[0]->transform()->position().z, -90.0f, 3.0f);
  EXPECT_TRUE(Registered(walking[0]));
  EXPECT_EQ(humans->numberSpawned, 1);
  EXPECT_EQ(list->listToOptimize.size(), 1u);
  EXPECT_EQ(handedBack.size(), 1u);
}

TEST_F(PopulationCullingTest, CulledSoldierAndCarFreeTheirSpawnPointsAndPoliceCarsStay) {
  Build({});
  BuildSoldiers({{Vector3(0.0f, 0.0f, 40.0f), 20.0f, 20.0f}});
  BuildCars({{Vector3(40.0f, 0.0f, 0.0f), 0.0f}},
            {Vector3(-40, 0, -40), Vector3(40, 0, -40), Vector3(40, 0, 40), Vector3(-40, 0, 40)});
  soldiers->optimizeListener = listener;
  cars->optimizeListener = listener;
  police->optimizeListener = listener;
  RunFor(0.6);
  auto soldiersOut = Active<Soldier>(soldierPool);
  auto carsOut = Active<Car>(carPool);
  ASSERT_EQ(soldiersOut.size(), 1u);
  ASSERT_EQ(carsOut.size(), 2u);  // one parked, one police car
  Car* parked = carsOut[0]->isMadCar ? carsOut[1] : carsOut[0];
  Car* policeCar = carsOut[0]->isMadCar ? carsOut[0] : carsOut[1];
  EXPECT_EQ(list->listToOptimize.size(), 3u);
  ASSERT_TRUE(soldiers->existList[0]);
  ASSERT_TRUE(cars->existList[0]);

  // The leader far from all of them, the police loop too.
  PlaceLeader(Vector3(0.0f, 0.0f, -400.0f));
  RunFor(0.21);
  EXPECT_FALSE(soldierPool->IsSpawned(soldiersOut[0]->gameObject()));
  EXPECT_FALSE(soldiers->existList[0]);
  EXPECT_FALSE(carPool->IsSpawned(parked->gameObject()));
  EXPECT_FALSE(cars->existList[0]);
  EXPECT_TRUE(carPool->IsSpawned(policeCar->gameObject())) << "a police car refuses to go";
  EXPECT_TRUE(Registered(policeCar));
  EXPECT_EQ(list->listToOptimize.size(), 1u);
}

}  // namespace
