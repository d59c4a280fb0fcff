// The hit-point bar of houses, cars and soldiers, and the humans' chatter.
#include "WorldFixture.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "game/world/HPViewer.h"
#include "game/world/HumanTalking.h"

// Checks the bar that shows a target's remaining hit points, and the choice of which human says a
// line. The bar tests put a house at the origin, hang one bar on it with height 7, let a frame
// pass and then drive the bar by direct calls, so the results depend on the arguments and the
// simulated time. The chatter tests first check the screen bounds as a plain calculation, then
// build a camera and a group whose child objects are the candidates, asking for a line directly
// before leaving it to the group's own timer.
class HitPointBarTest : public WorldTest {
 protected:
  HPViewer* Bar() {
    engine::GameObject* house = engine::GameObject::Create("House");
    house->transform()->SetPosition(Vector3(0.0f, 0.0f, 0.0f));
    HPViewer* bar = HPViewer::Build(house, 7.0f);
    Frames(1);
    return bar;
  }
};

TEST_F(HitPointBarTest, BarMovesAThirdOfTheWayFromTheHitAndKeepsItsHeight) {
  HPViewer* bar = Bar();
  EXPECT_FALSE(bar->IsShown());
  // The hit is at x = 10 and the house at x = 0, so a third of the way in is 10 - 10 / 3 = 6.67.
  // The hit's own height of 1 is ignored in favour of 7, and 6 of 10 hit points fill 0.6.
  bar->ShowHitPoint(Vector3(10.0f, 1.0f, 0.0f), 3, 6.0f, 10.0f);
  EXPECT_TRUE(bar->IsShown());
  const Vector3 at = bar->thisPosition->position();
  EXPECT_NEAR(at.x, 20.0f / 3.0f, 1e-4f);  // 6.67
  EXPECT_FLOAT_EQ(at.y, 7.0f);
  EXPECT_FLOAT_EQ(at.z, 0.0f);
  EXPECT_EQ(bar->humanCapacityText->text, "3");
  EXPECT_FLOAT_EQ(bar->imgFill->fillAmount(), 0.6f);
}

TEST_F(HitPointBarTest, FillColourFollowsTheShareLeft) {
  const engine::Color green = engine::Color::FromRGB(104, 227, 0);
  const engine::Color yellow = engine::Color::FromRGB(227, 212, 0);
  const engine::Color red = engine::Color::FromRGB(226, 38, 0);
  struct Case {
    float hp;
    engine::Color want;
  };
  HPViewer* bar = Bar();
  // Both thresholds belong to the better colour: exactly 60 % is still green and exactly 30 %
  // still yellow, so the pairs 60/59 and 30/29 pin each comparison.
  for (const Case c : {Case{100, green}, Case{60, green}, Case{59, yellow}, Case{30, yellow},
                       Case{29, red}, Case{0, red}}) {
    SCOPED_TRACE(c.hp);
    bar->SetUpFillAmount(c.hp, 100.0f);
    EXPECT_EQ(bar->imgFill->color, c.want);
    EXPECT_FLOAT_EQ(bar->imgFill->fillAmount(), c.hp / 100.0f);
  }
}

TEST_F(HitPointBarTest, QuickHitsHideTheBarTwoSecondsAfterTheFirstAndDeathHidesItAtOnce) {
  HPViewer* bar = Bar();
  bar->ShowHitPoint(Vector3(0.0f), 0, 9.0f, 10.0f);
  RunFor(1.0);
  // This hit must not restart the countdown: the bar is still up at 1.95 s and gone at 2.05 s,
  // counted from the first hit.
  bar->ShowHitPoint(Vector3(0.0f), 0, 8.0f, 10.0f);
  RunFor(0.95);
  EXPECT_TRUE(bar->IsShown());
  RunFor(0.1);
  EXPECT_FALSE(bar->IsShown());  // the first hit's two seconds are over
  bar->ShowHitPoint(Vector3(0.0f), 0, 1.0f, 10.0f);
  bar->StopShowHitPoint();
  EXPECT_FALSE(bar->IsShown());
}

TEST_F(HitPointBarTest, CameraAreaReachesAlittleBeyondTheScreen) {
  // Half the screen is 500 by 1000, so the cases place the limit between 550 and 560 pixels from
  // the centre sideways, and between 1100 and 1120 vertically.
  struct Case {
    float x, y;
    bool inside;
  };
  // A 1000 x 2000 screen: centre (500, 1000).
  for (const Case c : {Case{500, 1000, true}, Case{500 + 520, 1000, true},
                       Case{500 - 550, 1000, true}, Case{500 + 560, 1000, false},
                       Case{500, 1000 + 1100, true}, Case{500, 1000 - 1120, false}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(HumanTalking::IsInsideCameraArea(Vector3(c.x, c.y, -5.0f), 1000, 2000), c.inside);
  }
}

TEST_F(HitPointBarTest, FirstActiveHumanInSightTalksAtItsTextPosition) {
  BuildLevel();
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  cam->tag = Tag::TAG_MainCamera;
  cam->transform()->SetPosition(Vector3(0.0f, 28.0f, -22.0f));
  cam->transform()->LookAt(Vector3(0.0f));
  cam->AddComponent<engine::Camera>();
  auto* group = engine::GameObject::Create("Humans")->AddComponent<HumanTalking>();
  auto human = [&](const char* name, Vector3 at) {
    engine::GameObject* h = engine::GameObject::Create(name, group->transform());
    h->transform()->SetPosition(at);
    engine::GameObject::Create("TextPosition", h->transform());
    return h;
  };
  // Far and Hidden come before Seen among the children, so taking the first child without checking
  // both sight and activity would pick the wrong one.
  engine::GameObject* far = human("Far", Vector3(500.0f, 0.0f, 0.0f));
  engine::GameObject* hidden = human("Hidden", Vector3(0.0f, 0.0f, 0.0f));
  hidden->SetActive(false);
  engine::GameObject* seen = human("Seen", Vector3(2.0f, 0.0f, 3.0f));
  (void)far;
  EXPECT_TRUE(group->TalkOnce());
  ASSERT_EQ(feedback->chatter.size(), 1u);
  EXPECT_EQ(feedback->chatter[0], seen->transform()->children()[0]);
  seen->SetActive(false);
  EXPECT_FALSE(group->TalkOnce());  // nobody in sight: nothing said

  seen->SetActive(true);
  // Drops the line from the direct call, so that the counts below come from the timer alone.
  feedback->chatter.clear();
  RunFor(3.9);
  EXPECT_TRUE(feedback->chatter.empty());  // the first line comes after 4 s and 1 or 2 more
  RunFor(2.15);  // 6.05 s: one line after 5 or 6 s, a second one at 6 s after two short waits
  EXPECT_GE(feedback->chatter.size(), 1u);
  EXPECT_LE(feedback->chatter.size(), 2u);
}
