// Houses: hit points from the level and the difficulty, the break, its humans.
#include <cmath>

#include "PopulationFixture.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "game/world/CameraController.h"
#include "game/world/HPViewer.h"
#include "game/world/HouseHPGetter.h"
#include "game/world/KeepInCameraView.h"

class HouseTest : public PopulationTest {
 protected:
  House* MakeHouse(int houseLevel, Vector3 at = Vector3(30.0f, 0.0f, 30.0f)) {
    House* house =
        PopulationPrefabs::BuildHouse("House", at, Vector3(8.0f, 6.0f, 8.0f), houseLevel, humans);
    viewer = house->hpViewer;  // the bar every destructible house carries
    Frames(1);                 // its start step
    return house;
  }
  HPViewer* viewer = nullptr;
};

TEST_F(HouseTest, HitPointFactorAndCapacityByHouseLevel) {
  const struct {
    int level;
    int factor, capacity;
  } cases[] = {{1, 1, 6},  {2, 2, 8}, {3, 3, 10}, {4, 5, 15},
               {5, 9, 20}, {0, 1, 1}, {6, 1, 1},  {-3, 1, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(HouseHPGetter::SetUpHouseHitPoint(c.level), std::make_pair(c.factor, c.capacity))
        << "level " << c.level;
}

TEST_F(HouseTest, ALevelFiveHouseWithHouseHPTenAndAHalfHasNinetyFourAndHoldsTwenty) {
  DifficultHandler::Instance()->HouseHP = 10.5f;
  BuildPopulation();
  House* house = MakeHouse(5);
  EXPECT_FLOAT_EQ(house->maxHitPoint, 94.0f);
  EXPECT_FLOAT_EQ(house->hitPoint, 94.0f);
  EXPECT_EQ(house->humanCapacity, 20);
}

TEST_F(HouseTest, ALevelWithoutHouseHitPointsWarnsAndGivesNoFreeKill) {
  std::vector<std::string> warnings;
  engine::Debug::SetSink([&](engine::LogType type, const std::string& line) {
    if (type == engine::LogType::Warning) warnings.push_back(line);
  });
  DifficultHandler::Instance()->HouseHP = 0.0f;  // e.g. the level has no data row
  BuildPopulation();
  House* house = MakeHouse(3);
  EXPECT_FLOAT_EQ(house->hitPoint, 3.0f);
  house->OnGotHitByBullet(rozidor->transform(), 1.0f);
  EXPECT_TRUE(house->gameObject()->activeSelf());
  EXPECT_EQ(warnings.size(), 1u);
  House* odd = MakeHouse(7, Vector3(-30.0f, 0.0f, 30.0f));
  EXPECT_EQ(odd->humanCapacity, 1);
  EXPECT_EQ(warnings.size(), 3u);  // the level outside 1..5 and again no hit points
}

TEST_F(HouseTest, HitsShakeOnceAtATimeAndShowTheBarAndTheExactRemainderBreaksItOnce) {
  PlayLevel(kBuildingLevel);
  BuildPopulation();
  House* house = MakeHouse(1);  // 10 hit points, 6 humans
  house->OnGotHitByBullet(rozidor->transform(), 4.0f);
  EXPECT_TRUE(house->isShaking);
  EXPECT_TRUE(viewer->IsShown());
  house->OnGotHitByBullet(rozidor->transform(), 4.0f);
  RunFor(0.6);
  EXPECT_FALSE(house->isShaking);
  EXPECT_NEAR(GroundDistance(house->transform()->position(), Vector3(30.0f, 0.0f, 30.0f)), 0.0f,
              1e-3f);                                   // the shakes leave no drift
  house->OnGotHitByBullet(rozidor->transform(), 2.0f);  // exactly what is left
  EXPECT_FALSE(house->gameObject()->activeSelf());
  EXPECT_TRUE(house->letItDie);
  EXPECT_FALSE(viewer->IsShown());
  house->OnGotHitByBullet(rozidor->transform(), 2.0f);
  EXPECT_EQ(missions->events,
            (std::vector<std::pair<int16_t, int16_t>>{{IDMission::DESTROY_BUILDING, 1}}));
  EXPECT_EQ(Played("Explosion"), 1);
  EXPECT_EQ(Played("Scream"), 3);
}

TEST_F(HouseTest, ThrownZombiesBreakAHouseWhoseHumansComeOutStunnedInACircleAndCanBeEaten) {
  PlayLevel(kBuildingLevel);
  SetStats(Stats{.throwDamage = 6.0f, .bounce = 0.0f, .fireRate = 0.5f});
  BuildPopulation();
  House* house = MakeHouse(1, Vector3(0.0f, 0.0f, 20.0f));  // 10 hit points, straight ahead
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, -5.0f));
  z->flockPathReference->SetEnabled(false);
  while (house->gameObject()->activeSelf() && engine::Time::time < 10.0f) Frames(1);
  ASSERT_FALSE(house->gameObject()->activeSelf());
  EXPECT_EQ(missions->Count(IDMission::DESTROY_BUILDING), 1);
  RunFor(0.9);  // all out (one per step) and landed (0.75 s)
  auto out = Humans(true);
  ASSERT_EQ(out.size(), 6u);
  for (HumanBehavior* h : out) {
    // 0.2 to 1 house widths (8) from the centre, which a running shake may have moved by 1.
    const float r = GroundDistance(h->transform()->position(), Vector3(0.0f, 0.0f, 20.0f));
    EXPECT_GE(r, 0.2f * 8.0f - 1.0f);
    EXPECT_LE(r, 8.0f + 1.0f);
  }
  EXPECT_EQ(humans->numberSpawned, 0);
  RunFor(0.5);
  const size_t before = Horde();
  out[0]->OnCollisionEnter(ContactWith(z->gameObject()));
  EXPECT_EQ(Horde(), before + 1);
  EXPECT_EQ(missions->Count(IDMission::KILL_HUMAN), 0);  // a buildings level
}

// The camera fades a house in its volume to white at 40 %; a hit must char only the house's paint
// and leave the camera's alpha and mode, or the house turns solid over the leader.
TEST_F(HouseTest, HouseHitWhileSeeThroughStaysSeeThroughAndKeepsItsColour) {
  PlayLevel(kBuildingLevel);
  BuildPopulation();
  auto* camera = engine::GameObject::Create("Camera")->AddComponent<CameraController>();
  const struct {
    const char* name;
    bool hitBeforeFading;
  } cases[] = {{"hit only while faded", false}, {"hit before and while faded", true}};
  float x = -30.0f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    House* house = MakeHouse(1, Vector3(x += 20.0f, 0.0f, 30.0f));  // 10 hit points
    auto* renderer = house->GetComponent<engine::MeshRenderer>();
    auto* box = house->GetComponent<engine::BoxCollider>();
    const engine::Color paint = renderer->sharedMaterial()->DrawColor();
    auto charredAt = [&](float share) {  // the paint after losing `share` of the hit points
      const engine::Color to(0.30f, 0.18f, 0.14f);
      return engine::Color(paint.r + (to.r - paint.r) * share, paint.g + (to.g - paint.g) * share,
                           paint.b + (to.b - paint.b) * share, 1.0f);
    };
    if (c.hitBeforeFading) house->OnGotHitByBullet(rozidor->transform(), 2.0f);
    camera->OnTriggerEnter(box);
    house->OnGotHitByBullet(rozidor->transform(), c.hitBeforeFading ? 2.0f : 4.0f);

    const engine::Material* m = renderer->sharedMaterial().get();
    EXPECT_TRUE(m->IsFade()) << "still see-through after the hit";
    engine::Color seen = m->DrawColor();
    engine::Color expected = charredAt(0.4f);
    EXPECT_NEAR(seen.a, CameraController::kSeeThroughAlpha, 1e-5f);
    EXPECT_NEAR(seen.r, expected.r, 1e-4f) << "faded in its own charred colour, not white";
    EXPECT_NEAR(seen.g, expected.g, 1e-4f);
    EXPECT_NEAR(seen.b, expected.b, 1e-4f);

    camera->OnTriggerExit(box);
    house->OnGotHitByBullet(rozidor->transform(), 1.0f);
    seen = m->DrawColor();
    expected = charredAt(0.5f);
    EXPECT_FALSE(m->IsFade());
    EXPECT_FLOAT_EQ(seen.a, 1.0f);
    EXPECT_NEAR(seen.r, expected.r, 1e-4f) << "solid again in its colour once the volume left";
    EXPECT_NEAR(seen.b, expected.b, 1e-4f);
  }
}

// The level camera looks down at 55 degrees from behind the leader: a tall house just ahead has
// its roof above the screen, so its bar must come down the front to be seen under the HUD; a low
// house's bar stays over its roof.
TEST_F(HouseTest, ATallHousesHitPointBarComesDownIntoViewALowOnesStaysOverItsRoof) {
  PlayLevel(kBuildingLevel);
  BuildPopulation();
  engine::GameObject* camGo = engine::GameObject::Create("Main Camera");
  camGo->tag = "MainCamera";
  auto* cam = camGo->AddComponent<engine::Camera>();
  camGo->transform()->SetPositionAndRotation(Vector3(0.0f, 20.0f, -14.0f),
                                             engine::Math::Euler(55.0f, 0.0f, 0.0f));
  const float limit = static_cast<float>(cam->pixelHeight()) * 0.8f;  // under the HUD's band
  const struct {
    const char* name;
    Vector3 at, size;
    bool comesDown;
  } cases[] = {{"tall, just ahead", Vector3(0, 0, 4), Vector3(8, 12, 8), true},
               {"low, in the middle", Vector3(-10, 0, 0), Vector3(6, 3, 6), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    House* house = PopulationPrefabs::BuildHouse(c.name, c.at, c.size, 1, humans);
    Frames(1);
    house->OnGotHitByBullet(nullptr, 1.0f);
    RunFor(House::kShakeSeconds + 0.1);  // the shake moves the house after the bar is placed
    engine::Transform* bar = house->hpViewer->hpObject->transform();
    const float hangY = house->hpViewer->thisPosition->position().y;
    const Vector3 seen = cam->WorldToScreenPoint(bar->position());
    if (c.comesDown) {
      ASSERT_GT(cam->WorldToScreenPoint(house->hpViewer->thisPosition->position()).y, limit)
          << "the roof is out of view";
      EXPECT_NEAR(seen.y, limit, 1.0f) << "just under the band";
      EXPECT_LT(bar->position().y, hangY);
      EXPECT_GE(bar->position().y, house->transform()->position().y) << "not below its middle";
    } else {
      EXPECT_FLOAT_EQ(bar->position().y, hangY);
      EXPECT_LT(seen.y, limit);
    }
  }
  // The camera backs off: the tall house's bar goes back up to its roof.
  camGo->transform()->SetPosition(Vector3(0.0f, 60.0f, -60.0f));
  Frames(1);
  House* tall = engine::GameObject::Find("tall, just ahead")->GetComponent<House>();
  tall->OnGotHitByBullet(nullptr, 1.0f);
  RunFor(House::kShakeSeconds + 0.1);
  EXPECT_FLOAT_EQ(tall->hpViewer->hpObject->transform()->position().y,
                  tall->hpViewer->thisPosition->position().y);
}
