// What the dump's world section reads: the leader, the camera and the active actors by kind.
#include "PopulationFixture.h"
#include "engine/camera/Camera.h"
#include "game/world/HPViewer.h"
#include "game/world/WorldCensus.h"

class WorldCensusTest : public PopulationTest {};

TEST_F(WorldCensusTest, CountsWalkingAndStunnedHumansHordeAndStandingHouses) {
  BuildPopulation();
  HoldLeader();
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->tag = Tag::TAG_MainCamera;
  cam->transform()->SetPosition(Vector3(1.0f, 28.0f, -22.0f));
  cam->AddComponent<engine::Camera>();
  House* standing = PopulationPrefabs::BuildHouse("House 1", Vector3(30.0f, 0.0f, 30.0f),
                                                  Vector3(8.0f), 1, humans);
  House* broken = PopulationPrefabs::BuildHouse("House 2", Vector3(-30.0f, 0.0f, 30.0f),
                                                Vector3(8.0f), 1, humans);
  SpawnHuman(Vector3(10.0f, 0.0f, 20.0f))->SetUpForNormalHuman();
  SpawnHuman(Vector3(12.0f, 0.0f, 20.0f))->SetUpForNormalHuman();
  SpawnHuman(Vector3(14.0f, 0.0f, 20.0f))
      ->SetUpForBlownHuman(Vector3(14.0f, 0.0f, 20.0f), Vector3(1.0f, 0.0f, 0.0f));
  SpawnMany(3);
  Frames(1);
  broken->OnGotHitByBullet(nullptr, 1000.0f);
  Frames(1);

  const WorldCensus c = WorldCensus::Take();
  ASSERT_TRUE(c.leader && c.camera);
  EXPECT_NEAR(c.leader->x, 0.0f, 1e-3f);
  EXPECT_EQ(*c.camera, Vector3(1.0f, 28.0f, -22.0f));
  EXPECT_EQ(c.humans, 2);
  EXPECT_EQ(c.stunnedHumans, static_cast<int>(Humans(true).size()));
  EXPECT_GE(c.stunnedHumans, 1);  // the thrown one and those the broken house let out
  EXPECT_EQ(c.zombies, 3);
  EXPECT_EQ(c.houses, 1);
  EXPECT_TRUE(standing->gameObject()->activeSelf());
  // Every destructible house carries its bar, hidden until the first hit.
  ASSERT_NE(standing->hpViewer, nullptr);
  EXPECT_FALSE(standing->hpViewer->IsShown());
  standing->OnGotHitByBullet(nullptr, 1.0f);
  EXPECT_TRUE(standing->hpViewer->IsShown());
  EXPECT_GT(standing->hpViewer->thisPosition->position().y, 8.0f);  // over the roof
}
