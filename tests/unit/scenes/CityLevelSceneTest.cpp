// The level scenes built from the city maps, and what a broken map does to the game.
#include "content/citymap/CityMapLoader.h"
#include "content/scenes/CityLevelScene.h"
#include "engine/camera/Screen.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "tests/unit/level/LevelFixture.h"

namespace {

using engine::GameObject;

// Scene tests share the helper below, which loads a map on its own and compares the built scene
// with that data instead of with fixed numbers.
class CityLevelSceneTest : public LevelTest {
 protected:
  void ExpectTheCityOf(int index);
};

TEST_F(CityLevelSceneTest, ABrokenMapBuildsNothingLogsItsFaultAndReturnsToTheStartMenu) {
  PrepareRun();
  engine::SceneManager::CreateActiveScene("Level 1");
  const std::string path = HORDE_SOURCE_DIR "/tests/maps/fixtures/spawn_in_house.tmj";
  EXPECT_FALSE(content::BuildCityLevelFromFile(path));
  // Exactly one error is expected, and it must name the file, the object, its layer and the house
  // it collides with, so that a map author can find the spot.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("spawn_in_house.tmj: object 3 (humanSpawn) in layer \"humans\": lies "
                           "inside house object 2"),
            std::string::npos)
      << errors[0];
  // No houses, leader or controller may be left behind by the failed build.
  EXPECT_TRUE(GameObject::FindGameObjectsWithTag(Tag::TAG_House).empty());
  EXPECT_EQ(GameObject::FindWithTag(Tag::TAG_Rozidor), nullptr);
  EXPECT_EQ(GameObject::FindWithTag(Tag::TAG_Gameplay_Controller), nullptr);
  // The return to the start menu is checked after half a second of simulated running, not straight
  // after the failed build.
  RunFor(0.5);
  EXPECT_EQ(loads["Start Scene"], 1);
}

// Index 0 is played as "Level 1" and index 1 as "Level 2". The assertions in here end only this
// helper, which is enough because both callers do nothing after it.
void CityLevelSceneTest::ExpectTheCityOf(int index) {
  {
    const CityMapLoadResult loaded = CityMapLoader::LoadFile(CityMapLoader::DefaultMapPath(index));
    ASSERT_TRUE(loaded.map) << loaded.error;
    // A reference into the load result, so `loaded` has to stay in scope for as long as `map` is
    // used.
    const CityMap& map = *loaded.map;
    PrepareRun();
    engine::SceneManager::CreateActiveScene(index == 0 ? "Level 1" : "Level 2");
    content::BuildCityLevelScene(index);
    GameObject* leader = GameObject::FindWithTag(Tag::TAG_Rozidor);
    ASSERT_NE(leader, nullptr);
    EXPECT_NEAR(leader->transform()->position().x, map.leaderStart.x, 0.01f);
    EXPECT_NEAR(leader->transform()->position().z, map.leaderStart.z, 0.01f);
    Frames(3);
    // The message after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(Tag::TAG_House).size(), map.houses.size());
    // Four edge walls and the map's barriers.
    EXPECT_EQ(GameObject::FindGameObjectsWithTag(Tag::TAG_Boundary).size(),
              4 + map.barriers.size());
    EXPECT_NE(GameObject::FindWithTag(Tag::TAG_Gameplay_Controller), nullptr);
    EXPECT_EQ(loads["Start Scene"], 0);
  }
}

TEST_F(CityLevelSceneTest, Map1BuildsItsCity) { ExpectTheCityOf(0); }

// F11 on a landscape monitor: the HUD, laid out for a portrait phone, must refit and stay whole.
TEST_F(CityLevelSceneTest, HudStaysOnScreenWhenTheWindowTurnsLandscapeMidLevel) {
  // Start in portrait and run two frames, so the HUD has been laid out once before the size
  // changes under it.
  engine::Screen::width = 540;
  engine::Screen::height = 960;
  PrepareRun();
  engine::SceneManager::CreateActiveScene("Level 1");
  content::BuildCityLevelScene(0);
  Frames(2);
  engine::Screen::width = 1920;
  engine::Screen::height = 1080;
  Frames(2);
  GameObject* hud = GameObject::Find("CanvasLevel");
  ASSERT_NE(hud, nullptr);
  for (const char* path : {"txtTime", "inforAlertTime", "missionPanel", "hordeBar", "txtCreepCount",
                           "btnPause", "joystick", "popupTimeOut/btnEndGame"}) {
    engine::Transform* t = hud->transform()->Find(path);
    ASSERT_NE(t, nullptr) << path;
    // Paths are relative to the canvas, with a slash stepping into a child. The rectangle is in
    // screen pixels, so its edges must lie within 0..1920 and 0..1080.
    const engine::Rect r = t->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
    EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.max().x <= 1920 && r.max().y <= 1080)
        << path << " at " << r.x << "," << r.y << " size " << r.width << "x" << r.height;
  }
  engine::Screen::width = 1080;
  engine::Screen::height = 1920;
}
TEST_F(CityLevelSceneTest, Map2BuildsItsCity) { ExpectTheCityOf(1); }

}  // namespace
