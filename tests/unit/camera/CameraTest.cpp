/*
 * Checks how the camera maps world points to pixels and back, and which camera counts as the main
 * one. The expected pixels rest on a 1080 x 1920 screen whose size is held in static fields, so a
 * test that changes it has to be undone by the fixture. Points are placed relative to the camera's
 * own axes or at depths where the view's edges are easy to compute.
 */
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;

namespace {

class CameraTest : public EngineTest {
 protected:
  // The screen size outlives the test, and the other pixel checks assume these values.
  void TearDown() override {
    Screen::width = 1080;
    Screen::height = 1920;
    EngineTest::TearDown();
  }
  Camera* MakeCamera(Vector3 position, Quaternion rotation, const char* tag = "MainCamera") {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = tag;
    go->transform()->SetPositionAndRotation(position, rotation);
    return go->AddComponent<Camera>();
  }
};

}  // namespace

TEST_F(CameraTest, ForwardPointLandsAtTheScreenCentreAndRightOfItToTheRight) {
  // Pitched down 55 degrees and turned, like the level camera over the leader.
  Camera* cam = MakeCamera(Vector3(3, 20, -14), Math::Euler(55, 30, 0));
  const Transform* t = cam->transform();
  Vector3 ahead = t->position() + t->forward() * 25.0f;

  Vector3 s = cam->WorldToScreenPoint(ahead);
  // Half of 1080 and half of 1920: a point straight ahead lands in the centre whatever the
  // rotation.
  EXPECT_NEAR(s.x, 540.0f, 1e-2);
  EXPECT_NEAR(s.y, 960.0f, 1e-2);
  EXPECT_NEAR(s.z, 25.0f, 1e-4) << "z is the depth in front of the camera";

  Vector3 right = cam->WorldToScreenPoint(ahead + t->right() * 2.0f);
  EXPECT_GT(right.x, 540.0f);
  EXPECT_NEAR(right.y, 960.0f, 1e-2);
  Vector3 up = cam->WorldToScreenPoint(ahead + t->up() * 2.0f);
  EXPECT_GT(up.y, 960.0f) << "screen y grows upwards";

  // A point behind the camera still gets a result, so callers must look at the sign of z before
  // they use x and y.
  Vector3 behind = cam->WorldToScreenPoint(t->position() - t->forward() * 5.0f);
  EXPECT_LT(behind.z, 0.0f);
}

TEST_F(CameraTest, ProjectionMatchesTheFieldOfViewAndAspect) {
  Camera* cam = MakeCamera(Vector3(0.0f), Math::Identity());
  cam->fieldOfView = 90.0f;  // half-height of the view at depth d is d
  EXPECT_FLOAT_EQ(cam->aspect(), 0.5625f);
  // At depth 10 the half-height is 10, so y = 10 lies exactly on the top edge. The half-width is
  // 10 * 0.5625 = 5.625, which puts the next point on the right edge.
  Vector3 top = cam->WorldToScreenPoint(Vector3(0, 10, 10));
  EXPECT_NEAR(top.y, 1920.0f, 1e-2);
  Vector3 edge = cam->WorldToScreenPoint(Vector3(10 * 0.5625f, 0, 10));
  EXPECT_NEAR(edge.x, 1080.0f, 1e-2);

  Screen::width = 1080;
  Screen::height = 2340;
  EXPECT_NEAR(cam->aspect(), 0.4615f, 1e-4) << "follows the screen";
  // An aspect set by hand takes precedence over the screen's 1080 / 2340 until ResetAspect.
  cam->SetAspect(0.75f);
  EXPECT_FLOAT_EQ(cam->aspect(), 0.75f);
  cam->ResetAspect();
  EXPECT_NEAR(cam->aspect(), 0.4615f, 1e-4);
}

TEST_F(CameraTest, ScreenToWorldPointUndoesWorldToScreenPoint) {
  Camera* cam = MakeCamera(Vector3(5, 12, -3), Math::Euler(40, -70, 0));
  for (Vector3 p : {Vector3(0, 0, 0), Vector3(10, 2, 4), Vector3(-3, 0, 20)}) {
    Vector3 s = cam->WorldToScreenPoint(p);
    // The inverse needs the depth in s.z; x and y alone only fix a ray.
    Vector3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, p.x, 1e-3);
    EXPECT_NEAR(back.y, p.y, 1e-3);
    EXPECT_NEAR(back.z, p.z, 1e-3);
  }
  // The clip-space matrices agree with the pixel projection.
  Vector3 p(10, 2, 4);
  // The product applies to the point from right to left: first into camera space, then into clip
  // space.
  glm::vec4 clip = cam->projectionMatrix() * cam->worldToCameraMatrix() * glm::vec4(p, 1.0f);
  Vector3 s = cam->WorldToScreenPoint(p);
  // After the division by w the view spans -1 to 1; adding 1 and halving gives 0 to 1, which is
  // then scaled to pixels. A value of 0 thus becomes 540.
  EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f * 1080.0f, s.x, 1e-2);
  EXPECT_NEAR((clip.y / clip.w + 1.0f) * 0.5f * 1920.0f, s.y, 1e-2);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* ui = MakeCamera(Vector3(0.0f), Math::Identity(), "Untagged");
  Camera* game = MakeCamera(Vector3(0.0f), Math::Identity());
  EXPECT_EQ(Camera::main(), game);
  // Disabling the component and deactivating its object each take the camera out of the choice,
  // even though its tag stays.
  game->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  game->SetEnabled(true);
  game->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  // Changing the tag on an existing camera is enough; it needn't be created or enabled again.
  ui->gameObject()->tag = "MainCamera";
  EXPECT_EQ(Camera::main(), ui);
  Runtime::Get().Reset();
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_TRUE(Camera::allCameras().empty());
}
