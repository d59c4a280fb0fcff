#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingTextManager.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UIQuery.h"
#include "tests/unit/ui/UITestFixture.h"

using namespace engine;

namespace {

TEST(OffScreenPlacementTest, ArrowSitsOnTheEdgeTowardsTheTarget) {
  const Vector2 screen(1000, 2000);
  // A margin of 100 leaves x from 100 to 900 and y from 100 to 1900 around the centre (500, 1000).
  // For the target at (-500, 3500) the offset is (-1000, 2500); it is shrunk by the smaller of
  // 400/1000 and 900/2500, which is 0.36, to (-360, 900), so the arrow sits at (140, 1900).
  struct Case {
    Vector3 projected;
    bool onScreen;
    Vector2 position;
    float angle;
  } cases[] = {
      {{500, 1000, 10}, true, {500, 1000}, 0},    // centre (angle of a zero offset: down)
      {{1000, 2000, 10}, true, {1000, 2000}, 0},  // the corner still counts as on screen
      {{3000, 1000, 10}, false, {900, 1000}, 0},  // right
      {{500, -500, 10}, false, {500, 100}, -90},  // below
      {{-500, 3500, 10}, false, {140, 1900}, std::atan2(2500.0f, -1000.0f) * Math::Rad2Deg},
      {{700, 1000, -10}, false, {100, 1000}, 180},  // behind the camera: mirrored to the left
  };
  for (const Case& c : cases) {
    auto p = OffScreenIndicator::Place(c.projected, screen, 100);
    SCOPED_TRACE(::testing::Message()
                 << c.projected.x << "," << c.projected.y << "," << c.projected.z);
    EXPECT_EQ(p.onScreen, c.onScreen);
    EXPECT_NEAR(p.position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.position.y, c.position.y, 1e-3f);
    // The angle matters only for a target off the screen, since the arrow is hidden otherwise.
    if (!c.onScreen) {
      EXPECT_NEAR(p.angle, c.angle, 1e-3f);
    }
  }
}

TEST(OffScreenPlacementTest, ArrowStaysUnderTheTopBandAndReachesTheOtherEdges) {
  const Vector2 screen(1000, 2000);  // a fifth of the height kept clear: y <= 2000 - 100 - 400
  const struct {
    Vector3 projected;
    Vector2 position;
  } cases[] = {
      {{500, 5000, 10}, {500, 1500}},   // straight up: under the band
      {{1500, 3000, 10}, {750, 1500}},  // up and right: meets the band first
      {{500, -500, 10}, {500, 100}},    // down: to the padding as before
      {{3000, 1000, 10}, {900, 1000}},  // right
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.projected.x << "," << c.projected.y);
    const auto p = OffScreenIndicator::Place(c.projected, screen, 100, 0.2f);
    EXPECT_FALSE(p.onScreen);
    EXPECT_NEAR(p.position.x, c.position.x, 1e-3f);
    EXPECT_NEAR(p.position.y, c.position.y, 1e-3f);
  }
  // A band reaching past the centre leaves the arrow at the centre's height, not above it.
  EXPECT_NEAR(OffScreenIndicator::Place({500, 5000, 10}, screen, 100, 0.9f).position.y, 1000,
              1e-3f);
}

TEST_F(UITest, IndicatorShowsItsArrowOnlyWhileTheTargetIsOffScreen) {
  // Camera at the origin looking along +z; the default screen is 1080 x 1920.
  GameObject* cam = Child(nullptr, "Main Camera");
  cam->tag = "MainCamera";
  cam->AddComponent<Camera>();
  GameObject* canvas = Child(nullptr, "Canvas");
  canvas->AddComponent<Canvas>();
  GameObject* indicatorGo = Child(canvas, "indicator");
  auto* indicator = indicatorGo->AddComponent<OffScreenIndicator>();
  auto* arrow = RectTransform::Ensure(Child(indicatorGo, "arrow"));
  indicator->arrow = arrow;
  GameObject* point = Child(nullptr, "EscapePoint");
  indicator->target = point->transform();

  point->transform()->SetPosition({0, 0, 10});
  Frames(1);
  EXPECT_TRUE(indicator->targetOnScreen());
  EXPECT_FALSE(arrow->gameObject()->activeSelf());

  point->transform()->SetPosition({100, 0, 10});  // far to the right
  Frames(1);
  EXPECT_FALSE(indicator->targetOnScreen());
  EXPECT_TRUE(arrow->gameObject()->activeSelf());
  // The arrow keeps 60 pixels from the right edge. The target lies straight to the right, so the
  // height stays at the middle, 1920 / 2 = 960.
  EXPECT_NEAR(indicator->placement().position.x, 1080 - 60, 1e-2f);
  EXPECT_NEAR(indicator->placement().position.y, 960, 1.0f);
  EXPECT_NEAR(arrow->anchoredPosition().x, 1080 - 60, 1e-2f);

  // Switched off: the arrow goes; switched on again it comes back.
  indicator->SetEnabled(false);
  // Switching off hides the arrow at once, without a frame, while switching on needs one to bring
  // it back.
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  indicator->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(arrow->gameObject()->activeSelf());

  // A projection of its own instead of the camera; then the target goes away.
  indicator->projection = [](Vector3) { return Vector3(500, 900, 5); };
  Frames(1);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
  indicator->projection = nullptr;
  point->transform()->SetPosition({100, 0, 10});
  // Brings the arrow back first, so that its absence below can only come from the destroyed
  // target.
  Frames(1);
  Object::Destroy(point);
  Frames(2);
  EXPECT_FALSE(arrow->gameObject()->activeSelf());
}

class FloatingTextTest : public UITest {
 protected:
  void SetUp() override {
    UITest::SetUp();
    manager = Add<FloatingTextManager>(nullptr, "managerTextDame");
    FloatingTextStyle damage;
    damage.lifeTime = 1.0f;
    damage.rise = 2.0f;
    damage.offset = Vector3(0, 1, 0);
    manager->RegisterStyle("Dame_normal", damage);
    // The second style is a copy that differs only in its clock, so any difference in behaviour
    // between the two comes from that.
    FloatingTextStyle chatter = damage;
    chatter.unscaled = true;
    manager->RegisterStyle("Human_Wandering", chatter);
  }
  FloatingTextManager* manager = nullptr;
};

TEST_F(FloatingTextTest, TextRisesFadesAndRemovesItselfAfterItsLifeTime) {
  GameObject* zombie = Child(nullptr, "zombie");
  zombie->transform()->SetPosition({5, 0, 5});
  RichText* t = manager->Show("-2", zombie->transform(), "Dame_normal");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->text, "-2");
  // The style's offset is added to the place of the zombie: (5, 0, 5) + (0, 1, 0).
  EXPECT_EQ(t->transform()->position(), Vector3(5, 1, 5));
  EXPECT_EQ(UIQuery::ReadText("managerTextDame/Dame_normal"), "-2");
  Object::Destroy(zombie);  // the text does not depend on what it was shown at
  Frames(30);
  // Half of its life has passed, and from a start at 1 the text must have climbed by more than
  // 0.5; x must not drift.
  EXPECT_GT(t->transform()->position().y, 1.5f);
  EXPECT_NEAR(t->transform()->position().x, 5.0f, 1e-5f);
  Frames(24);
  EXPECT_LT(t->color.a, 0.5f);
  EXPECT_EQ(manager->ActiveCount(), 1);
  Frames(6);  // its second is over
  EXPECT_EQ(manager->ActiveCount(), 0);
  // The manager stops counting the text as soon as its time is up; the query looks one frame
  // later, when the text object is gone as well.
  Frames(1);
  EXPECT_FALSE(UIQuery::ReadText("managerTextDame/Dame_normal"));
}

// A text that has gone away is kept and handed out again: the reused one carries only its new
// words, style and place, and the motion of the text it was before never moves it again.
TEST_F(FloatingTextTest, ReusedTextShowsItsNewWordsAndOnlyItsOwnMotion) {
  RichText* first = manager->Show("-2", Vector3(5, 0, 5), "Dame_normal");
  Frames(61);
  ASSERT_EQ(manager->ActiveCount(), 0);
  RichText* again = manager->Show("Helppp!!!", Vector3(0, 0, 0), "Human_Wandering");
  ASSERT_EQ(again, first);  // the same object, switched on again
  EXPECT_EQ(again->text, "Helppp!!!");
  EXPECT_EQ(again->gameObject()->name, "Human_Wandering");
  EXPECT_EQ(again->transform()->position(), Vector3(0, 1, 0));
  EXPECT_EQ(UIQuery::ReadText("managerTextDame/Human_Wandering"), "Helppp!!!");
  EXPECT_FALSE(UIQuery::ReadText("managerTextDame/Dame_normal"));

  // Cleared mid-flight and shown elsewhere at once: the cleared flight must not pull it back.
  Frames(10);
  manager->Clear();
  EXPECT_FALSE(UIQuery::ReadText("managerTextDame/Human_Wandering"));
  RichText* moved = manager->Show("-7", Vector3(20, 0, 0), "Dame_normal");
  ASSERT_EQ(moved, first);
  Frames(30);
  EXPECT_NEAR(moved->transform()->position().x, 20.0f, 1e-5f);
  EXPECT_GT(moved->transform()->position().y, 1.5f);
  Frames(25);  // past the end of the cleared flight, within its own second
  EXPECT_EQ(manager->ActiveCount(), 1);
  EXPECT_TRUE(UIQuery::ReadText("managerTextDame/Dame_normal"));
  Frames(6);
  EXPECT_EQ(manager->ActiveCount(), 0);
}

// Reserved texts wait switched off and are the ones the next Shows hand out: no new objects.
TEST_F(FloatingTextTest, ReservedTextsAreShownWithoutMakingObjects) {
  manager->Reserve(3);
  manager->Reserve(2);  // already there: nothing more
  Transform* texts = manager->transform();
  ASSERT_EQ(texts->childCount(), 3);
  EXPECT_TRUE(UIQuery::Texts().empty());
  EXPECT_EQ(manager->ActiveCount(), 0);
  std::vector<Transform*> reserved;
  for (int i = 0; i < 3; ++i) reserved.push_back(texts->GetChild(i));
  for (const char* words : {"-1", "-2", "Helppp!!!"}) {
    RichText* t = manager->Show(words, Vector3(0), "Dame_normal");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(std::find(reserved.begin(), reserved.end(), t->transform()), reserved.end()) << words;
  }
  EXPECT_EQ(texts->childCount(), 3);
  EXPECT_EQ(manager->ActiveCount(), 3);
  EXPECT_EQ(UIQuery::Texts().size(), 3u);
}

TEST_F(FloatingTextTest, StylesDecideTheClockAndUnknownStylesShowNothing) {
  // An unknown style and a null target both give nullptr and add no text, so the count of one
  // further down includes neither.
  EXPECT_EQ(manager->Show("x", Vector3(0), "Dame_die"), nullptr);
  EXPECT_EQ(manager->Show("x", nullptr, "Dame_normal"), nullptr);
  manager->Show("frozen", Vector3(0), "Dame_normal");
  manager->Show("Helppp!!!", Vector3(0), "Human_Wandering");
  Time::timeScale = 0.0f;
  // One frame more than a full life: the unscaled text has ended at time scale zero, while the
  // scaled one has not aged.
  Frames(61);
  ASSERT_EQ(manager->ActiveCount(), 1);
  EXPECT_EQ(manager->ActiveTexts()[0]->text, "frozen");
  Time::timeScale = 1.0f;
  // The frozen text still had its whole second left, and now uses it up.
  Frames(61);
  EXPECT_EQ(manager->ActiveCount(), 0);

  // The manager going away mid-flight takes its texts along, safely.
  manager->Show("-1", Vector3(0), "Dame_normal");
  Frames(10);
  Object::Destroy(manager->gameObject());
  Frames(60);
  EXPECT_TRUE(UIQuery::Texts().empty());
}

}  // namespace
