// The test level's mission points: what the scene builds from its layout for the special levels.
#include "../level/LevelFixture.h"
#include "content/scenes/TestLevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/FloatingTextManager.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/level/TextDamageUI.h"
#include "game/world/CanonPoint.h"
#include "game/world/CollectMissionGeneral.h"
#include "game/world/EscapePoint.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/WorldCensus.h"
#include "game/world/Zombie.h"

class TestLevelMissionsTest : public LevelTest {
 protected:
  // The level number has to be set before the scene is built, because it decides which mission
  // points the scene gets: level 9 has six, level 5 none. Two frames then run before a test looks
  // at the result.
  void Build(int16_t level) {
    PrepareRun();
    DataInGameHandler::Instance()->SetIDLevelToPlay(level);
    engine::SceneManager::CreateActiveScene("Level 1");
    content::BuildTestLevelScene();
    Frames(2);
  }
  template <class T>
  static std::vector<T*> Active() {
    return engine::GameObject::FindObjectsOfType<T>();
  }
};

TEST_F(TestLevelMissionsTest, LevelNineHasTrucksAndCannonsWithIndicators) {
  Build(9);
  const auto trucks = Active<EscapePoint>();
  EXPECT_EQ(trucks.size(), 3u);
  EXPECT_EQ(Active<CanonPoint>().size(), 3u);
  for (EscapePoint* t : trucks) {
    EXPECT_EQ(t->gameObject()->tag, Tag::TAG_Collect_Mission);
    EXPECT_EQ(t->textStatus->text, "Zombie's\ntruck");
    // The vehicle needs at least one mesh below it, or the truck would work without being seen.
    EXPECT_FALSE(
        t->escapeVehicle->gameObject()->GetComponentsInChildren<engine::MeshRenderer>().empty());
  }
  RunFor(1.1);  // the first indicator pass: arrows on the three closest free points only
  const WorldCensus census = WorldCensus::Take();
  // Three trucks and three cannons make the six points, so both kinds have to appear in the
  // census.
  ASSERT_EQ(census.missionPoints.size(), 6u);
  int arrows = 0;
  // Each point whose indicator is shown adds one to the sum.
  for (const auto& m : census.missionPoints) arrows += m.indicator;
  EXPECT_EQ(arrows, 3);
  // The shown arrows sit on the screen's edge, turned towards their points: to the left for a
  // point left of the screen's centre, to the right for one right of it.
  const engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  int offScreen = 0;
  for (CollectMissionGeneral* p : Active<CollectMissionGeneral>()) {
    if (!p->IsIndicatorShown()) continue;
    SCOPED_TRACE(p->gameObject()->name);
    auto* indicator = p->indicator->GetComponent<engine::OffScreenIndicator>();
    ASSERT_NE(indicator, nullptr);
    EXPECT_EQ(indicator->target.get(), p->transform());
    const engine::Vector3 s = cam->WorldToScreenPoint(p->transform()->position());
    // Leaves out targets that are on screen, and those within 50 pixels of the vertical middle
    // line, where left and right are too close to call.
    if (indicator->targetOnScreen() || std::abs(s.x - cam->pixelWidth() * 0.5f) < 50.0f) continue;
    EXPECT_TRUE(indicator->arrow->gameObject()->activeInHierarchy());
    // Angles are measured from the right: 0 points right, 180 left and -90 down. An absolute angle
    // above 90 therefore leans left, for example 135 for up and to the left, and must go with a
    // point in the left half.
    EXPECT_EQ(std::abs(indicator->placement().angle) > 90.0f, s.x < cam->pixelWidth() * 0.5f);
    ++offScreen;
  }
  // Without at least one arrow that was really compared, the loop above would prove nothing.
  EXPECT_GE(offScreen, 1);
}

TEST_F(TestLevelMissionsTest, LevelNineteenHasThePointsAndAnOrdinaryLevelNone) {
  Build(19);
  EXPECT_EQ(Active<CanonPoint>().size(), 3u);
  EXPECT_EQ(Active<EscapePoint>().size(), 3u);
  // A second level in the same test needs an empty runtime, and SetUp by hand, since gtest runs it
  // only once.
  engine::Runtime::Get().Reset();
  SetUp();
  Build(5);
  EXPECT_TRUE(Active<CanonPoint>().empty());
  EXPECT_TRUE(Active<EscapePoint>().empty());
  EXPECT_TRUE(WorldCensus::Take().missionPoints.empty());
}

TEST_F(TestLevelMissionsTest, HordeZombieWalkingIntoATruckIsTakenAndCounted) {
  Build(9);
  ASSERT_EQ(ILevelFeedback::Instance(), TextDamageUI::Instance());
  EscapePoint* truck = Active<EscapePoint>().front();
  auto* spawner =
      engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller)->GetComponent<SpawnerZombie>();
  int counted = 0;
  // Only mission 4 is added up, so reports for other missions during the run leave the count
  // alone.
  auto token = ObserverListener::Instance()->OnMissionExecute.Subscribe(
      std::function<void(int16_t, int16_t)>(
          [&](int16_t m, int16_t n) { counted += m == 4 ? n : 0; }));
  // The zombie appears right on the truck's position, so a fifth of a second is enough for it to
  // be taken.
  spawner->SpawnOne(truck->transform()->position(), engine::Math::Identity());
  RunFor(0.2);
  EXPECT_EQ(truck->zombieCapacity(), 1);
  EXPECT_EQ(counted, 1);
  // A zombie that was taken must also leave the spawner's own list, not just raise the truck's
  // load.
  EXPECT_TRUE(spawner->getZombieSmallList().empty());
  // The truck's load text floats up.
  auto* texts = engine::GameObject::FindObjectOfType<engine::FloatingTextManager>();
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->ActiveCount(), 1);
  // The 1 is the same load that zombieCapacity reported above, shown against the limit of 20.
  EXPECT_EQ(texts->ActiveTexts()[0]->text, "Capacity:\n <color=#FF066A>1/20</color>");
  // The handler holds a reference to the local counter, so it has to go before the counter does.
  ObserverListener::Instance()->OnMissionExecute.Unsubscribe(token);
}
