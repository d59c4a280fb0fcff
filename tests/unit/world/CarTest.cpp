// Civilian and police cars and their spawners.
#include <cmath>

#include "PopulationFixture.h"
#include "engine/tween/Tween.h"

class CarTest : public PopulationTest {
 protected:
  void SetUp() override {
    PopulationTest::SetUp();
    DifficultHandler* d = DifficultHandler::Instance();
    d->CarHP = 1.5f;
    d->MadCarHP = 2.0f;
    d->SpawnCarRate = 3.9f;
    d->SpawnMadCarRate = 2.0f;
  }
  // Parking points in the ring (squared distance 1600 to 3600 from the leader at the origin).
  static std::vector<PopulationPrefabs::Parking> Parking(int n) {
    std::vector<PopulationPrefabs::Parking> out;
    for (int i = 0; i < n; ++i) {
      const float a = float(i) * 0.9f;
      out.push_back({Vector3(std::cos(a) * 50.0f, 0.0f, std::sin(a) * 50.0f), 0.0f});
    }
    return out;
  }
  // A square loop of side 60 around the origin.
  static std::vector<Vector3> Loop() {
    return {Vector3(-30, 0, -30), Vector3(30, 0, -30), Vector3(30, 0, 30), Vector3(-30, 0, 30)};
  }
};

TEST_F(CarTest, TheRangeHumansLandOnGrowsWithTheirNumber) {
  const std::pair<int, float> cases[] = {{0, 2.5f},  {2, 2.5f},  {3, 4.5f},  {10, 4.5f},
                                         {11, 5.5f}, {25, 5.5f}, {26, 1.5f}, {-1, 1.5f}};
  for (const auto& [h, r] : cases) EXPECT_FLOAT_EQ(Car::GetRangeSpawn(h), r) << h;
}

TEST_F(CarTest, ACivilianCarTakesHitsShakingOnceAtATimeAndBreaksIntoItsHumans) {
  PlayLevel(kVehicleLevel);
  BuildPopulation();
  HoldLeader();
  BuildCars(Parking(1));
  RunFor(0.6);
  auto parked = Active<Car>(carPool);
  ASSERT_EQ(parked.size(), 1u);
  Car* car = parked[0];
  EXPECT_FALSE(car->isMadCar);
  EXPECT_FLOAT_EQ(car->maxLives, 3.0f);  // startLives 2 × CarHP 1.5
  EXPECT_TRUE(car->pulsingImgGO->activeSelf());
  car->DecreaseLives(car->transform()->position(), 1.2f);
  EXPECT_FLOAT_EQ(car->lives, 1.8f);
  EXPECT_TRUE(car->isShaking);
  EXPECT_TRUE(engine::Tween::IsTweening(car->transform()));
  car->DecreaseLives(car->transform()->position(), 0.3f);  // during the shake: no second one
  RunFor(0.55);
  EXPECT_FALSE(car->isShaking);
  EXPECT_FALSE(engine::Tween::IsTweening(car->transform()));
  EXPECT_NEAR(car->transform()->localScale().x, 1.0f, 1e-4f);

  const Vector3 at = car->transform()->position();
  car->DecreaseLives(at, 1.5f);  // exactly what is left
  car->DecreaseLives(at, 1.5f);
  EXPECT_FALSE(car->gameObject()->activeSelf());
  EXPECT_EQ(missions->Count(IDMission::DESTROY_VEHICLE), 1);
  EXPECT_EQ(cars->numberSpawned, 0);
  EXPECT_FALSE(cars->existList[0]);
  RunFor(1.0);
  auto out = Humans(true);
  ASSERT_EQ(out.size(), 4u);
  for (HumanBehavior* h : out)
    EXPECT_NEAR(GroundDistance(h->transform()->position(), at), 4.5f, 0.05f);
}

TEST_F(CarTest, NoCivilianCarWithRateZeroAndAtMostThreeWithThreePointNine) {
  BuildPopulation();
  HoldLeader();
  BuildCars(Parking(7));
  EXPECT_EQ(cars->numberToSpawn, 3);
  RunFor(10.0);
  EXPECT_EQ(Active<Car>(carPool).size(), 3u);
  TearDown();
  SetUp();
  DifficultHandler::Instance()->SpawnCarRate = 0.0f;
  BuildPopulation();
  HoldLeader();
  BuildCars(Parking(7));
  RunFor(5.0);
  EXPECT_TRUE(Active<Car>(carPool).empty());
}

TEST_F(CarTest, APoliceCarDrivesItsLoopAtTwentyAndRunsZombiesOver) {
  BuildPopulation();
  HoldLeader();
  BuildCars({}, Loop());
  RunFor(0.55);
  auto all = Active<Car>(carPool);
  ASSERT_EQ(all.size(), 1u);
  Car* car = all[0];
  EXPECT_TRUE(car->isMadCar);
  EXPECT_EQ(car->humanInside, 4);
  EXPECT_FLOAT_EQ(car->maxLives, 4.0f);  // MadCarHP 2 × 2
  auto* drive = car->GetComponent<CarMadMovement>();
  EXPECT_FLOAT_EQ(drive->speed, 20.0f);
  // Along a side of 60 it covers 20 units a second, on the loop's square.
  RunFor(0.05);
  const Vector3 a = car->transform()->position();
  RunFor(1.0);
  const Vector3 b = car->transform()->position();
  EXPECT_NEAR(GroundDistance(a, b), 20.0f, 0.5f);
  EXPECT_TRUE(std::fabs(std::fabs(b.x) - 30.0f) < 0.01f ||
              std::fabs(std::fabs(b.z) - 30.0f) < 0.01f);
  RunFor(12.0);  // 240 units: once round the 240-unit loop
  EXPECT_NEAR(GroundDistance(car->transform()->position(), b), 0.0f, 0.5f);

  // A zombie in its way is run over (2 × MadCarDamage 1).
  const Vector3 ahead = car->transform()->position() + car->transform()->forward() * 4.0f;
  Zombie* z = Spawn(ahead);
  z->hitPoint = 10;
  z->flockPathReference->SetEnabled(false);
  z->bodyReference->SetUseGravity(false);
  RunFor(0.5);
  EXPECT_EQ(z->hitPoint, 8);
}

TEST_F(CarTest, ADestroyedPoliceCarCountsReleasesFourAndIsNotReplacedOnceTheTotalIsSent) {
  PlayLevel(kVehicleLevel);
  BuildPopulation();
  HoldLeader();
  BuildCars({}, Loop());
  RunFor(3.0);
  ASSERT_EQ(police->numberSpawned, 2);
  auto both = Active<Car>(carPool);
  ASSERT_EQ(both.size(), 2u);
  both[0]->DecreaseLives(both[0]->transform()->position(), 10.0f);
  EXPECT_EQ(missions->Count(IDMission::DESTROY_VEHICLE), 1);
  RunFor(1.0);
  EXPECT_EQ(Humans(true).size(), 4u);
  RunFor(5.0);
  EXPECT_EQ(Active<Car>(carPool).size(), 1u);  // not replaced
  // Not even when asked directly: the level never gets more than numberToSpawn.
  police->SpawnOne(Vector3(0.0f), engine::Math::Identity());
  EXPECT_EQ(Active<Car>(carPool).size(), 1u);
  EXPECT_EQ(police->numberSpawned, 2);
  // Culling ignores police cars.
  both[1]->DespawnOutSideCameraView();
  EXPECT_TRUE(both[1]->gameObject()->activeSelf());
}

TEST_F(CarTest, APoliceLoopOfCoincidentPointsDoesNotHangTheGame) {
  BuildPopulation();
  HoldLeader();
  BuildCars({}, {Vector3(30, 0, 30), Vector3(30, 0, 30)});
  RunFor(2.0);  // legs of no length used to follow each other for ever in one frame
  auto all = Active<Car>(carPool);
  ASSERT_FALSE(all.empty());
  for (Car* car : all)
    EXPECT_NEAR(GroundDistance(car->transform()->position(), Vector3(30, 0, 30)), 0.0f, 1e-3f);
}
