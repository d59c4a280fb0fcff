// The level camera in the shipped level scenes: the leader stays in the middle of the screen.
#include <functional>

#include "../level/LevelFixture.h"
#include "content/scenes/CityLevelScene.h"
#include "content/scenes/TestLevelScene.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Joystick.h"
#include "game/world/CameraController.h"

namespace {

struct SceneCase {
  const char* name;
  std::function<void()> build;
};

}  // namespace

class LevelCameraTest : public LevelTest {};

TEST_F(LevelCameraTest, LeaderStaysMidScreenWhileHeRunsEveryWay) {
  const SceneCase cases[] = {{"test level", [] { content::BuildTestLevelScene(); }},
                             {"city 1", [] { content::BuildCityLevelScene(0); }}};
  for (const SceneCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One test covers two scenes, but gtest calls SetUp only once per test, so each round resets
    // the runtime and calls SetUp by hand.
    engine::Runtime::Get().Reset();
    SetUp();
    PrepareRun();
    engine::SceneManager::CreateActiveScene("Level 1");
    c.build();
    // Waits out the opening wait and camera move plus half a second; the flag checked below
    // confirms that the opening is over.
    RunFor(CameraController::kOpeningWait + CameraController::kOpeningDuration + 0.5);
    engine::Camera* cam = engine::Camera::main();
    engine::GameObject* leader = engine::GameObject::FindWithTag(Tag::TAG_Rozidor);
    auto* stick = engine::GameObject::FindObjectOfType<engine::Joystick>();
    ASSERT_TRUE(cam && leader && stick);
    ASSERT_TRUE(cam->GetComponent<CameraController>()->didCameraFirstRotate);

    float travelled = 0.0f;
    const engine::Vector2 ways[] = {{1, 0}, {0, -1}, {-1, 0}, {0, 1}, {0.7f, 0.7f}};
    for (engine::Vector2 way : ways) {
      stick->SetValue(way);
      for (int frame = 0; frame < 90; ++frame) {
        // Adds up the length of each step, because the net distance would cancel out when he runs
        // right and then left.
        const engine::Vector3 before = leader->transform()->position();
        Frames(1);
        travelled += glm::length(leader->transform()->position() - before);
        const engine::Vector3 v = cam->WorldToViewportPoint(leader->transform()->position());
        // Viewport coordinates run from 0 to 1, so this allows him 2% of the screen's width either
        // side of the middle, in every single frame.
        ASSERT_NEAR(v.x, 0.5f, 0.02f) << "frame " << frame;
        ASSERT_NEAR(v.y, 0.5f, 0.02f) << "frame " << frame;
        ASSERT_GT(v.z, 0.0f);
      }
    }
    // A leader who stood still would pass the checks above, so the distance proves that they
    // tested something.
    EXPECT_GT(travelled, 30.0f) << "he did run";
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}
