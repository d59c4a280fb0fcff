// The test level's mission points: the data file's checks, and the points the scene builds for
// the special levels.
#include "../level/LevelFixture.h"
#include "content/scenes/MissionPointsFile.h"
#include "content/scenes/TestLevelScene.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/ui/FloatingTextManager.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/level/TextDamageUI.h"
#include "game/world/CanonPoint.h"
#include "game/world/EscapePoint.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/WorldCensus.h"
#include "game/world/Zombie.h"

namespace {

const MapRect kGround{-40.0f, -40.0f, 40.0f, 40.0f};

std::string ParseError(const std::string& text) {
  return MissionPointsFile::Parse(text, "m.json", kGround).error;
}

}  // namespace

TEST(MissionPointsFileTest, ShippedFileGivesMapOneTrucksAndMapTwoCannons) {
  const auto loaded =
      MissionPointsFile::Load(HORDE_SOURCE_DIR "/content/data/test_level_missions.json", kGround);
  ASSERT_TRUE(loaded.maps) << loaded.error;
  ASSERT_EQ(loaded.maps->size(), 2u);
  // 100 zombies in 150 s at Hard: one truck takes 20 every 32 s or so, too few.
  EXPECT_GE((*loaded.maps)[0].escapeTrucks.size(), 2u);
  EXPECT_GE((*loaded.maps)[1].cannons.size(), 1u);
}

TEST(MissionPointsFileTest, FaultsAreNamedAndNothingLoads) {
  const std::string truck = R"({"name": "T", "park": [0, 0, 0], "target": [0, 0, 10]})";
  auto file = [](const std::string& maps) {
    return R"({"formatVersion": 1, "maps": [)" + maps + "]}";
  };
  ASSERT_EQ(ParseError(file(R"({"escapeTrucks": [)" + truck + "]}")), "");
  struct Case {
    std::string text, error;
  };
  const Case cases[] = {
      {R"({"formatVersion": 2, "maps": []})", "m.json: "},  // the version reader's message
      {R"({"formatVersion": 1})", "m.json: no \"maps\" list"},
      {file("{}"), "m.json: maps[0] has no escape truck and no cannon"},
      {file(R"({"escapeTrucks": [{"park": [0, 0, 0], "target": [0, 0, 9]}]})"),
       "m.json: maps[0] escapeTrucks[0] has no name"},
      {file(R"({"escapeTrucks": [)" + truck + "," + truck + "]}"),
       "m.json: maps[0] escapeTrucks[1] \"T\" is named twice"},
      {file(R"({"escapeTrucks": [{"name": "T", "park": [0, 0], "target": [0, 0, 9]}]})"),
       "m.json: maps[0] escapeTrucks[0] \"T\" \"park\" is not [x, y, z]"},
      {file(R"({"escapeTrucks": [{"name": "T", "park": [0, 0, 0], "target": [0, 0, 60]}]})"),
       "m.json: maps[0] escapeTrucks[0] \"T\" \"target\" lies off the ground"},
      {file(R"({"escapeTrucks": [{"name": "T", "park": [0, 0, 0], "target": [3, 0, 3]}]})"),
       "m.json: maps[0] escapeTrucks[0] \"T\" drives less than 5 units"},
      {file(R"({"cannons": [{"name": "C", "position": [0, 0, 0], "yaw": "north"}]})"),
       "m.json: maps[0] cannons[0] \"C\" has a yaw that is not a number"},
      {file(R"({"escapeTrucks": [)" + truck +
            R"(]}, {"cannons": [{"name": "T", "position": [1, 0, 1]}]})"),
       "m.json: maps[1] cannons[0] \"T\" is named twice"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = MissionPointsFile::Parse(c.text, "m.json", kGround);
    EXPECT_FALSE(r.maps);
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
  }
}

class TestLevelMissionsTest : public LevelTest {
 protected:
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

TEST_F(TestLevelMissionsTest, LevelNineHasTrucksWithIndicatorsAndNoCannon) {
  Build(9);
  const auto trucks = Active<EscapePoint>();
  EXPECT_EQ(trucks.size(), 3u);
  EXPECT_TRUE(Active<CanonPoint>().empty());
  for (EscapePoint* t : trucks) {
    EXPECT_EQ(t->gameObject()->tag, Tag::TAG_Collect_Mission);
    EXPECT_EQ(t->textStatus->text, "Zombie's\ntruck");
    EXPECT_FALSE(
        t->escapeVehicle->gameObject()->GetComponentsInChildren<engine::MeshRenderer>().empty());
  }
  RunFor(1.1);  // the first indicator pass: three free trucks, three arrows
  const WorldCensus census = WorldCensus::Take();
  ASSERT_EQ(census.missionPoints.size(), 3u);
  for (const auto& m : census.missionPoints) EXPECT_TRUE(m.indicator) << m.name;
  // The arrows sit on the screen's edge, turned towards their trucks: west to the left, east to
  // the right.
  for (EscapePoint* t : trucks) {
    auto* indicator = t->indicator->GetComponent<engine::OffScreenIndicator>();
    ASSERT_NE(indicator, nullptr);
    const float x = t->transform()->position().x;
    if (std::abs(x) < 10.0f) continue;
    SCOPED_TRACE(t->gameObject()->name);
    EXPECT_FALSE(indicator->targetOnScreen());
    EXPECT_TRUE(indicator->arrow->gameObject()->activeInHierarchy());
    EXPECT_EQ(std::abs(indicator->placement().angle) > 90.0f, x < 0.0f);
  }
}

TEST_F(TestLevelMissionsTest, LevelNineteenHasCannonsAndAnOrdinaryLevelNoPoints) {
  Build(19);
  EXPECT_EQ(Active<CanonPoint>().size(), 3u);
  EXPECT_TRUE(Active<EscapePoint>().empty());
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
  auto token = ObserverListener::Instance()->OnMissionExecute.Subscribe(
      std::function<void(int16_t, int16_t)>(
          [&](int16_t m, int16_t n) { counted += m == 4 ? n : 0; }));
  spawner->SpawnOne(truck->transform()->position(), engine::Math::Identity());
  RunFor(0.2);
  EXPECT_EQ(truck->zombieCapacity(), 1);
  EXPECT_EQ(counted, 1);
  EXPECT_TRUE(spawner->getZombieSmallList().empty());
  // The truck's load text floats up.
  auto* texts = engine::GameObject::FindObjectOfType<engine::FloatingTextManager>();
  ASSERT_NE(texts, nullptr);
  ASSERT_EQ(texts->ActiveCount(), 1);
  EXPECT_EQ(texts->ActiveTexts()[0]->text, "Capacity:\n <color=#FF066A>1/20</color>");
  ObserverListener::Instance()->OnMissionExecute.Unsubscribe(token);
}
