/*
 * Exercises the UI model without drawing: buttons and their labels, texts and image fills, canvas
 * scaling, rectangle layout and hit testing. Most tests build a small object tree with the
 * fixture, change a component and then look at it through UIQuery, which finds buttons by label or
 * screen point and texts by full path. Where tweens or destruction are involved, frames are
 * stepped by hand before the result is read. Handlers write to a call list or a counter, so a test
 * can tell a press that was accepted from one that had an effect.
 */
#include <cmath>

#include "engine/camera/Screen.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "tests/unit/ui/UITestFixture.h"

using namespace engine;

namespace {

enum class Difficulty { Easy, Normal, Hard };

// Records each call with its argument, so one comparison checks which handlers ran, with what and
// in which order.
class Menu : public Behaviour {
 public:
  std::vector<std::string> calls;
  void OnClick_Play() { calls.push_back("play"); }
  void OnClickLevelSelected(int id) { calls.push_back("level " + std::to_string(id)); }
  void OnSelectDifficulty(Difficulty d) { calls.push_back("difficulty " + std::to_string(int(d))); }
};

TEST_F(UITest, ButtonLabelsCarryTheHandlerNameItsArgumentAndTheRowIndex) {
  GameObject* canvas = Child(nullptr, "CanvasStart");
  Menu* menu = canvas->AddComponent<Menu>();
  auto* play = Add<Button>(canvas, "btnPlay");
  play->AddListener(menu, &Menu::OnClick_Play, "OnClick_Play");
  auto* level = Add<Button>(canvas, "btnLevel4");
  level->AddListener(menu, &Menu::OnClickLevelSelected, 4, "OnClickLevelSelected");
  auto* hard = Add<Button>(canvas, "hardBtn");
  // An integer argument turns into label text by itself, but the enum value is given its name
  // here. The handler still receives the value, and Hard is 2, hence "difficulty 2" in the call
  // list.
  hard->AddListener(menu, &Menu::OnSelectDifficulty, Difficulty::Hard, "OnSelectDifficulty",
                    "Hard");
  auto* row = Add<Button>(canvas, "Row");
  row->AddListener("OnClick_Row", [] {});
  row->SetListIndex(2);

  EXPECT_EQ(play->Labels(), std::vector<std::string>{"OnClick_Play"});
  EXPECT_EQ(level->Labels(), std::vector<std::string>{"OnClickLevelSelected(4)"});
  EXPECT_EQ(hard->Labels(), std::vector<std::string>{"OnSelectDifficulty(Hard)"});
  EXPECT_EQ(row->Labels(), std::vector<std::string>{"OnClick_Row[2]"});

  EXPECT_TRUE(UIQuery::Tap("OnClickLevelSelected(4)"));
  EXPECT_TRUE(UIQuery::Tap("OnSelectDifficulty(Hard)"));
  EXPECT_TRUE(UIQuery::Tap("OnClick_Play"));
  EXPECT_EQ(menu->calls, (std::vector<std::string>{"level 4", "difficulty 2", "play"}));
  // The argument is part of the label, so another number finds no button even though the handler
  // is the same.
  EXPECT_FALSE(UIQuery::Tap("OnClickLevelSelected(5)"));
  EXPECT_FALSE(UIQuery::Tap("OnClick_Row"));  // the row index is part of the label
  EXPECT_TRUE(UIQuery::Tap("OnClick_Row[2]"));
}

TEST_F(UITest, PressIsIgnoredOnInactiveDisabledOrNonInteractableButtons) {
  GameObject* root = Child(nullptr, "Canvas");
  GameObject* popup = Child(root, "popUp");
  int presses = 0;
  auto* b = Add<Button>(popup, "btnOk");
  b->AddListener("OnClick_Ok", [&] { ++presses; });

  popup->SetActive(false);  // a parent switched off
  EXPECT_FALSE(UIQuery::Tap("OnClick_Ok"));
  // Press is tried directly as well, so the refusal cannot come just from UIQuery failing to find
  // the button.
  EXPECT_FALSE(b->Press());
  EXPECT_TRUE(UIQuery::Buttons().empty());  // not shown at all
  popup->SetActive(true);

  // Unlike a hidden button, one that is not interactable is still listed, with its flag off, but
  // cannot be tapped.
  b->interactable = false;
  EXPECT_FALSE(UIQuery::Tap("OnClick_Ok"));
  ASSERT_EQ(UIQuery::Buttons().size(), 1u);
  EXPECT_FALSE(UIQuery::Buttons()[0].interactable);
  b->interactable = true;

  // This switches off the component alone; its object stays active, which makes it a different
  // case from the hidden parent above.
  b->SetEnabled(false);
  EXPECT_FALSE(UIQuery::Tap("OnClick_Ok"));
  b->SetEnabled(true);
  EXPECT_EQ(presses, 0);

  // Two buttons with one label: the first pressable one is pressed, the label is interactable.
  auto* other = Add<Button>(root, "btnOk2");
  int otherPresses = 0;
  other->AddListener("OnClick_Ok", [&] { ++otherPresses; });
  // The first button with this label now refuses presses, so the tap has to move on to the second.
  // Both share one entry in the dump, which is true as soon as one of them can be pressed.
  b->interactable = false;
  EXPECT_EQ(UIQuery::ButtonsJson(), Json({{"OnClick_Ok", true}}));
  EXPECT_TRUE(UIQuery::Tap("OnClick_Ok"));
  EXPECT_EQ(presses, 0);
  EXPECT_EQ(otherPresses, 1);
}

TEST_F(UITest, BoundMethodOfADestroyedComponentIsSkipped) {
  GameObject* owner = Child(nullptr, "owner");
  Menu* menu = owner->AddComponent<Menu>();
  auto* b = Add<Button>(nullptr, "btn");
  b->AddListener(menu, &Menu::OnClick_Play, "OnClick_Play");
  int after = 0;
  b->AddListener("OnClick_Other", [&] { ++after; });
  // The button outlives the menu whose method it was given. The frame that follows lets the
  // destruction take effect before the tap, and the plain function after the dead handler must
  // still run.
  Object::Destroy(owner);
  Frames(1);
  EXPECT_TRUE(UIQuery::Tap("OnClick_Play"));  // the button is still there; the dead handler is not
  EXPECT_EQ(after, 1);
}

TEST_F(UITest, HandlerThatHidesOrDestroysItsOwnButtonIsSafe) {
  GameObject* popup = Child(nullptr, "popUp");
  auto* b = Add<Button>(popup, "btnClose");
  int second = 0;
  // Hiding and destroying the popup in the middle of a press must not cut short the list of
  // handlers being run, so the second one is still counted.
  b->AddListener("OnClickClosePopUp", [&] {
    popup->SetActive(false);
    Object::Destroy(popup);
  });
  b->AddListener("Later", [&] { ++second; });
  EXPECT_TRUE(UIQuery::Tap("OnClickClosePopUp"));
  EXPECT_EQ(second, 1);  // the press runs its snapshot of handlers
  Frames(1);
  EXPECT_FALSE(UIQuery::Tap("OnClickClosePopUp"));
}

TEST_F(UITest, QueryListsShownTextsByPathAndReadsThem) {
  GameObject* canvas = Child(nullptr, "CanvasLevel");
  GameObject* hud = Child(canvas, "HUD");
  auto* time = Add<Text>(hud, "txtTime");
  time->text = "02:00";
  auto* info = Add<RichText>(hud, "tmpMissionInfor");
  info->text = "<color=#68E300>12/20</color>";
  auto* hidden = Add<Text>(canvas, "txtHidden");
  hidden->text = "x";
  // Three ways for a text to go unread are covered: a disabled component here, an inactive parent
  // below and an incomplete path in the checks.
  hidden->SetEnabled(false);
  GameObject* off = Child(canvas, "popupTimeOut");
  Add<Text>(off, "textInfo")->text = "Want more?";
  off->SetActive(false);
  auto* fill = Add<Image>(hud, "progressFill");
  // About 0.004, small enough that rounding on the way in or out would show.
  fill->SetFillAmount(1.0f / 255.0f);

  EXPECT_EQ(UIQuery::ReadText("CanvasLevel/HUD/txtTime"), "02:00");
  EXPECT_EQ(UIQuery::ReadText("CanvasLevel/HUD/tmpMissionInfor"), "12/20");
  EXPECT_EQ(UIQuery::ReadRawText("CanvasLevel/HUD/tmpMissionInfor"),
            "<color=#68E300>12/20</color>");
  EXPECT_FALSE(UIQuery::ReadText("CanvasLevel/txtHidden"));
  EXPECT_FALSE(UIQuery::ReadText("CanvasLevel/popupTimeOut/textInfo"));
  EXPECT_FALSE(UIQuery::ReadText("txtTime"));  // a full path is needed
  EXPECT_FLOAT_EQ(*UIQuery::ReadFill("CanvasLevel/HUD/progressFill"), 1.0f / 255.0f);
  EXPECT_FALSE(UIQuery::ReadFill("CanvasLevel/HUD/nothing"));

  // Repeated paths (rows of a list) stay apart in the dump.
  Add<Text>(hud, "txtTime")->text = "again";
  Json texts = UIQuery::TextsJson();
  // The first text keeps the bare path and the repeat gets " #2"; without it the later entry would
  // replace the earlier one under the same key.
  EXPECT_EQ(texts, Json({{"CanvasLevel/HUD/txtTime", "02:00"},
                         {"CanvasLevel/HUD/txtTime #2", "again"},
                         {"CanvasLevel/HUD/tmpMissionInfor", "12/20"}}));
}

TEST_F(UITest, ImageFillIsClampedAndTweens) {
  auto* img = Add<Image>(nullptr, "fillLoading");
  img->SetFillAmount(1.5f);
  EXPECT_EQ(img->fillAmount(), 1.0f);
  img->SetFillAmount(-1.0f);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  // NaN compares false with everything, so a plain pair of range checks would let it through; it
  // has to end up as 0.
  img->SetFillAmount(NAN);
  EXPECT_EQ(img->fillAmount(), 0.0f);
  img->SetFillAmount(0.2f);
  img->FillTo(1.0f, 2.0f).SetEase(Ease::Linear);
  // Sixty frames are one second, half of the tween: 0.2 + 0.5 * 0.8 = 0.6.
  Frames(60);
  EXPECT_NEAR(img->fillAmount(), 0.6f, 1e-4f);
  Frames(60);
  EXPECT_EQ(img->fillAmount(), 1.0f);

  // The tween of a destroyed image is dropped with it.
  img->FillTo(0.0f, 1.0f);
  Object::Destroy(img->gameObject());
  // Runs past the one second the tween would have lasted, so a tween still holding the image would
  // have written to it.
  Frames(70);

  auto* txt = Add<Text>(nullptr, "txtTime");
  txt->ColorTo(Color::FromRGB(226, 38, 0), 0.5f).SetUnscaled();
  // Scaled time stands still from here, so the colour can only arrive because the tween is
  // unscaled; 30 frames are its half second.
  Time::timeScale = 0.0f;
  Frames(30);
  EXPECT_TRUE(txt->color.SameBytes(Color::FromRGB(226, 38, 0)));
}

// The factor depends on the size passed in, so no canvas or screen is needed. Matching width
// compares 540 with 1080 and gives 0.5 whatever the height; matching height compares 3840 with
// 1920 and gives 2.
TEST_F(UITest, CanvasScalerMatchesWidthHeightOrBetween) {
  CanvasScaler s;
  s.referenceResolution = {1080, 1920};
  s.matchWidthOrHeight = 0;
  EXPECT_FLOAT_EQ(s.ScaleFactorFor({1080, 1920}), 1.0f);
  EXPECT_FLOAT_EQ(s.ScaleFactorFor({540, 2340}), 0.5f);
  s.matchWidthOrHeight = 1;
  EXPECT_FLOAT_EQ(s.ScaleFactorFor({540, 3840}), 2.0f);
  s.matchWidthOrHeight = 0.5f;
  // Between the two the factors are blended as powers, not averaged: 2^0.5 * 0.5^0.5 = 1, where a
  // plain mean would give 1.25.
  EXPECT_NEAR(s.ScaleFactorFor({2160, 960}), 1.0f, 1e-6f);  // twice as wide, half as tall
  EXPECT_FLOAT_EQ(s.ScaleFactorFor({0, 0}), 1.0f);
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.constantScaleFactor = 2;
  EXPECT_FLOAT_EQ(s.ScaleFactorFor({100, 100}), 2.0f);
}

TEST_F(UITest, RectTransformLaysOutAnchorsPivotsScaleAndScreenPixels) {
  // Half the reference in both directions, so the factor is 0.5 whichever side is matched, and the
  // canvas still measures 1080 x 1920 units.
  Screen::width = 540;
  Screen::height = 960;
  GameObject* root = Child(nullptr, "Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {1080, 1920};
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
  EXPECT_EQ(canvas->size(), Vector2(1080, 1920));

  // A panel stretched over the top half, inset by 10 units.
  auto* panel = RectTransform::Ensure(Child(root, "panel"));
  // Heights count up from the bottom, so the top half runs from 960 to 1920; the inset leaves 970
  // to 1910, a height of 940.
  panel->SetAnchors({0, 0.5f}, {1, 1});
  panel->SetOffsets({10, 10}, {-10, -10});
  Rect r = panel->CanvasRect();
  EXPECT_FLOAT_EQ(r.x, 10);
  EXPECT_FLOAT_EQ(r.y, 970);
  EXPECT_FLOAT_EQ(r.width, 1060);
  EXPECT_FLOAT_EQ(r.height, 940);

  // A 200 x 100 button pinned to the panel's lower-right corner by its own lower-right corner.
  auto* btn = RectTransform::Ensure(Child(panel->gameObject(), "btn"));
  btn->SetAnchors({1, 0}, {1, 0});
  // With the pivot in the lower-right corner, the anchored position places that corner: the right
  // edge is at 10 + 1060 - 5 = 1065 and the left edge 200 before it.
  btn->pivot = {1, 0};
  btn->sizeDelta = {200, 100};
  btn->SetAnchoredPosition({-5, 5});
  r = btn->CanvasRect();
  EXPECT_FLOAT_EQ(r.x, 10 + 1060 - 5 - 200);
  EXPECT_FLOAT_EQ(r.y, 970 + 5);
  Rect px = btn->ScreenRect();
  EXPECT_FLOAT_EQ(px.x, r.x * 0.5f);
  EXPECT_FLOAT_EQ(px.width, 100);

  // Scale works around the pivot and carries to children; a move on the transform moves it.
  btn->transform()->SetLocalScale({2, 2, 1});
  r = btn->CanvasRect();
  // The pivot is on the right edge, so that edge stays at 1065 while the width doubles to the
  // left.
  EXPECT_FLOAT_EQ(r.x + r.width, 10 + 1060 - 5);
  EXPECT_FLOAT_EQ(r.width, 400);
  // The tween moves the plain transform and the anchored position has to follow. Its 0.1 seconds
  // are six frames.
  Tween::LocalMove(btn->transform(), {-5, 105, 0}, 0.1f);
  Frames(6);
  EXPECT_FLOAT_EQ(btn->anchoredPosition().y, 105);

  // Height as a fraction of another rectangle, whatever the anchors.
  btn->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 0.19f * panel->Size().y);
  // Size leaves out the scale of 2 that is still set on the button.
  EXPECT_FLOAT_EQ(btn->Size().y, 0.19f * 940);
  EXPECT_EQ(btn->canvas(), canvas);
}

TEST_F(UITest, ButtonAtFindsTheTopmostPressableButtonUnderThePoint) {
  GameObject* low = Child(nullptr, "CanvasStart");
  low->AddComponent<Canvas>();
  auto* play = Add<Button>(low, "btnPlay");
  play->AddListener("OnClick_Play", [] {});
  // The button covers 340 to 740 across and 860 to 1060 up, so (400, 960) hits it but misses the
  // 100 unit close button around the centre.
  RectTransform::Ensure(play->gameObject())->sizeDelta = {400, 200};  // centred on 1080 x 1920
  GameObject* high = Child(nullptr, "CanvasPopUp");
  high->AddComponent<Canvas>()->sortingOrder = 5;
  auto* close = Add<Button>(high, "btnClose");
  close->AddListener("OnClickClosePopUp", [] {});
  RectTransform::Ensure(close->gameObject())->sizeDelta = {100, 100};

  EXPECT_EQ(UIQuery::ButtonAt({540, 960}), close);  // the pop-up canvas draws on top
  EXPECT_EQ(UIQuery::ButtonAt({400, 960}), play);   // outside the close button
  EXPECT_EQ(UIQuery::ButtonAt({100, 100}), nullptr);
  // A button that cannot be pressed does not block the point; the search goes on to the one
  // beneath it.
  close->interactable = false;
  EXPECT_EQ(UIQuery::ButtonAt({540, 960}), play);
  close->interactable = true;
  high->SetActive(false);
  EXPECT_EQ(UIQuery::ButtonAt({540, 960}), play);
}

}  // namespace
