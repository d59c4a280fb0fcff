// The screen check of a single object: the screen with its margins, reports of each change once.
#include "game/culling/ObjectAreaCheck.h"
#include "tests/unit/culling/CullingFixture.h"

namespace {

class ObjectAreaCheckTest : public CullingTest {
 protected:
  void SetUp() override {
    CullingTest::SetUp();
    // The screen size is static and the margin test changes the width, so it is set again before
    // each test.
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->tag = Tag::TAG_MainCamera;
    camera = go->AddComponent<engine::Camera>();
  }
  // A world point that the main camera shows at screen point (x, y).
  Vector3 AtScreen(float x, float y) const {
    // Goes through the camera's own projection, so the cases can be written in screen units. The
    // depth of 20 only picks a point in front of the camera.
    return camera->ScreenToWorldPoint(Vector3(x, y, 20.0f));
  }
  engine::Camera* camera = nullptr;
};

TEST_F(ObjectAreaCheckTest, ScreenCountsWithHalfAWidthAndAQuarterHeightOfMargin) {
  engine::GameObject* go = engine::GameObject::Create("Marker");
  auto* check = go->AddComponent<ObjectAreaCheck>();
  struct Case {
    float x, y;
    bool inside;
  } cases[] = {
      {540.0f, 960.0f, true},   {1619.0f, 960.0f, true},  {1621.0f, 960.0f, false},
      {-539.0f, 960.0f, true},  {-541.0f, 960.0f, false}, {540.0f, 2399.0f, true},
      {540.0f, 2401.0f, false}, {540.0f, -479.0f, true},  {540.0f, -481.0f, false},
  };
  // The margins are 1080 / 2 = 540 and 1920 / 4 = 480, so x may run from -540 to 1620 and y from
  // -480 to 2400. Each limit is tried one unit to either side, which leaves room for rounding in
  // the projection.
  for (const Case& c : cases) {
    go->transform()->SetPosition(AtScreen(c.x, c.y));
    EXPECT_EQ(check->CheckInSideCameraArea(), c.inside) << c.x << ", " << c.y;
  }
  // An odd width: the halves are truncated (W/2 = 540 for 1081).
  engine::Screen::width = 1081;
  // The right limit is now 1081 + 540 = 1621. At the old width it was 1620, and this point would
  // be outside.
  go->transform()->SetPosition(AtScreen(1620.5f, 960.0f));
  EXPECT_TRUE(check->CheckInSideCameraArea());
}

TEST_F(ObjectAreaCheckTest, ReportsTheStateAtOnceAndEachChangeOnce) {
  engine::GameObject* go = engine::GameObject::Create("Marker");
  // Kept inactive until both counters are subscribed, so that the first report, made on
  // activation, is not missed.
  go->SetActive(false);
  go->transform()->SetPosition(AtScreen(540.0f, 960.0f));
  auto* check = go->AddComponent<ObjectAreaCheck>();
  int shown = 0, gone = 0;
  check->visible.Subscribe(std::function<void()>([&] { ++shown; }));
  check->invisible.Subscribe(std::function<void()>([&] { ++gone; }));
  go->SetActive(true);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(gone, 0);
  RunFor(1.0);
  EXPECT_EQ(shown, 1);
  // Far above the upper limit of 2400, so the next check reports the change.
  go->transform()->SetPosition(AtScreen(540.0f, 5000.0f));
  RunFor(0.21);
  EXPECT_EQ(gone, 1);
  RunFor(1.0);
  EXPECT_EQ(gone, 1);
  go->transform()->SetPosition(AtScreen(600.0f, 900.0f));
  RunFor(0.21);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(gone, 1);
}

TEST_F(ObjectAreaCheckTest, EnabledOffScreenReportsInvisibleOnce) {
  engine::GameObject* go = engine::GameObject::Create("Marker");
  go->SetActive(false);
  go->transform()->SetPosition(AtScreen(-2000.0f, 960.0f));
  auto* check = go->AddComponent<ObjectAreaCheck>();
  int shown = 0, gone = 0;
  check->visible.Subscribe(std::function<void()>([&] { ++shown; }));
  check->invisible.Subscribe(std::function<void()>([&] { ++gone; }));
  go->SetActive(true);
  RunFor(1.0);
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(gone, 1);
  // Despite its name the flag is true here with the object off screen, so it cannot be read as the
  // current visibility.
  EXPECT_TRUE(check->isInsideCamera);
}

}  // namespace
