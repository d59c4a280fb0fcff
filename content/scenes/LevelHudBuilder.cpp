/*
 * Builds the in-level canvas from code: a root with a CanvasLevel component, then one helper per
 * area that creates objects, stores them in that component's fields and binds the buttons. Later
 * siblings are drawn over earlier ones, so the order of the helper calls is also the layering.
 * Pop-ups are deactivated before their components are added, and they get their own controllers,
 * which take the clicks. Tweens are registered here under TweenKey ids for other code to restart,
 * and joystick values are forwarded to CanvasLevel through a weak reference.
 */
#include "content/scenes/LevelHudBuilder.h"

#include <functional>
#include <string>

#include "content/scenes/MenuUi.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/foundation/TweenKey.h"
#include "game/level/CanvasLevel.h"
#include "game/level/GeneralTimeCD.h"
#include "game/level/ImgTimeCDInGame.h"
#include "game/level/PopUpInGame.h"
#include "game/level/PopUpPauseGame.h"
#include "game/level/PopUpTimeOut.h"
#include "game/level/PopUpTutorial.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using menu_ui::AddCountdownRing;
using menu_ui::AddImage;
using menu_ui::AddText;
using menu_ui::FullScreen;
using menu_ui::Ui;

// Shared by the buttons of this HUD, in place of the menu helper's default of 48.
constexpr float kButtonFont = 44.0f;

// A button with its caption as a child text "label".
template <class C>
engine::Button* AddButton(GameObject* go, C* owner, void (C::*method)(), const char* handler,
                          const std::string& caption, Color color) {
  return menu_ui::AddButton(go, owner, method, handler, caption, color, kButtonFont);
}

// The pop-up's own animator, on real time.
engine::Animator* AddPopUpAnimator(GameObject* go) {
  auto* animator = go->AddComponent<engine::Animator>(PopUpInGame::MakeController());
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  return animator;
}

// These colours are separate from the ones of the same names in menu_ui, which are deliberately
// not imported by the using lines above. This kPanel has alpha 235 of 255, so a little of the
// level shows through, while the menu's is opaque.
const Color kPanel = Color::FromRGB(30, 34, 30, 235);
const Color kDim = Color(0.0f, 0.0f, 0.0f, 0.6f);
const Color kGreen = Color::FromRGB(104, 227, 0);
const Color kRed = Color::FromRGB(226, 38, 0);
const Color kGrey = Color::FromRGB(90, 90, 90);

// Stores the time text and the alert in CanvasLevel and prepares the two warning tweens. Both
// tweens run on unscaled time, so a time scale of 0 does not freeze them halfway.
void BuildTimer(CanvasLevel* level, engine::Transform* root) {
  GameObject* time = Ui("txtTime", root, {360, 110}, {0, 880});
  level->txtTime = AddText<engine::Text>(time, "00:00", 84.0f);
  // The last ten seconds colour and pulse the timer; restarted by id on every tick.
  level->txtTime->ColorTo(kRed, 0.25f)
      .SetLoops(2, engine::LoopType::Yoyo)
      .SetUnscaled()
      .AsAuthored(TweenKey::TWEEN_ChangeColorTimeText);
  engine::Tween::PunchScale(time->transform(), engine::Vector3(0.3f), 0.4f, 6, 0.5f)
      .SetUnscaled()
      .AsAuthored(TweenKey::TWEEN_ChangeScaleTimeText);

  // Between the timer and the panels below it.
  GameObject* alert = Ui("inforAlertTime", root, {640, 56}, {0, 796});
  // The alert spans 768 to 824: one unit below the timer's lower edge at 825 and four above the
  // mission panel's top at 764. A taller box would overlap one of them.
  AddText<engine::Text>(alert, "Hurry up! Time is running out", 40.0f, kRed);
  alert->SetActive(false);
  level->inforAlertTime = alert;
}

// The icon is itself a rich text that draws from a sprite sheet, so a mission's icon is changed by
// setting text rather than by swapping an image.
void BuildMission(CanvasLevel* level, engine::Transform* root) {
  GameObject* panel = Ui("missionPanel", root, {420, 100}, {-300, 714});
  AddImage(panel, kPanel);
  GameObject* icon = Ui("tmpMissionIcon", panel->transform(), {90, 90}, {-150, 0});
  level->tmpMissionIcon = AddText<engine::RichText>(icon, "", 64.0f);
  level->tmpMissionIcon->spriteSheet = "mission_icons";
  GameObject* info = Ui("tmpMissionInfor", panel->transform(), {300, 90}, {50, 0});
  level->tmpMissionInfor = AddText<engine::RichText>(info, "0/0", 52.0f);
}

// Stacks the bar from back to front: grey base, green fill, then the yellow and red overlays. The
// overlays have alpha 0.45, so the fill stays readable beneath them, and both start hidden.
void BuildHordeBar(CanvasLevel* level, engine::Transform* root) {
  GameObject* bar = Ui("hordeBar", root, {420, 60}, {300, 714});
  AddImage(bar, kGrey);
  GameObject* fill = FullScreen("progressFill", bar->transform());
  level->progressFill = AddImage(fill, kGreen);
  // The fill amount only shows on an image of the Filled type, so the type and the direction are
  // set along with it. It starts at 0, an empty bar.
  level->progressFill->type = engine::Image::Type::Filled;
  level->progressFill->fillMethod = engine::Image::FillMethod::Horizontal;
  level->progressFill->SetFillAmount(0.0f);
  GameObject* yellow = FullScreen("wrapYellow", bar->transform());
  AddImage(yellow, Color(1.0f, 0.85f, 0.1f, 0.45f));
  yellow->SetActive(false);
  level->wrapYellow = yellow;
  GameObject* red = FullScreen("wrapRed", bar->transform());
  AddImage(red, Color(0.9f, 0.15f, 0.0f, 0.45f));
  red->SetActive(false);
  level->wrapRed = red;

  // A child of the root rather than of the bar. Its top edge at 680 sits 4 below the bar's lower
  // edge at 684.
  GameObject* count = Ui("txtCreepCount", root, {200, 70}, {300, 645});
  level->txtCreepCount = AddText<engine::RichText>(count, "0", 48.0f);
  // A pulse of the count on every horde change.
  engine::Tween::PunchScale(count->transform(), engine::Vector3(0.25f), 0.3f, 6, 0.5f)
      .SetUnscaled()
      .AsAuthored(TweenKey::TWEEN_TweenAddZombie);
}

// Places the drag hint, the pause button and the joystick. The vertical fit is tight: the joystick
// ends at -550, the hint runs from -550 to -460, and the tutorial's close button begins at -450.
// Resizing one of them means moving the others.
void BuildControls(CanvasLevel* level, engine::Transform* root) {
  // Over the joystick and under the tutorial's close button.
  GameObject* hand = Ui("tutorialHand", root, {520, 90}, {0, -505});  // the hint on one line
  AddImage(hand, Color(1, 1, 1, 0.8f), "tutorial_hand");
  GameObject* hint = FullScreen("hint", hand->transform());
  AddText<engine::Text>(hint, "Drag to lead the horde", 40.0f, Color::Black());
  // Unlike the pop-ups and the time alert, the hint is left active here.
  level->tutorialHand = hand;

  GameObject* pause = Ui("btnPause", root, {110, 110}, {450, 880});
  AddButton(pause, level, &CanvasLevel::OnClickOpenPausePopUp, "OnClickOpenPausePopUp", "II",
            kPanel);

  GameObject* stickBase = Ui("joystick", root, {300, 300}, {0, -700});
  AddImage(stickBase, Color(1, 1, 1, 0.25f), "joystick_base");
  auto* stick = stickBase->AddComponent<engine::Joystick>();
  GameObject* knob = Ui("handle", stickBase->transform(), {120, 120}, {0, 0});
  AddImage(knob, Color(1, 1, 1, 0.6f), "joystick_knob");
  // The knob is a child of the base, so its position is measured from the base's centre and {0, 0}
  // is the resting place.
  stick->handle = knob->GetComponent<RectTransform>();
  stick->radius = 120.0f;
  // Wired as the scene's event binding: every value goes to the controller while it lives.
  engine::Ref<CanvasLevel> ref(level);
  stick->onValueChanged.Subscribe(std::function<void(Vector2)>([ref](Vector2 v) {
    // The reference is checked on each call because the subscription can outlast the component; a
    // captured raw pointer would then dangle.
    if (CanvasLevel* l = ref.get()) l->OnListen_VectorTargetTouch(v);
  }));
}

// Builds the three tutorial pages and their navigation, and returns the pop-up for the caller to
// store. The first page has only Next, the last only Back, and the middle one has both.
GameObject* BuildTutorial(engine::Transform* root) {
  GameObject* popup = FullScreen("popupTutorial", root);
  // Switched off before the components go on, so the controller has its animator and pages before
  // the pop-up is first shown.
  popup->SetActive(false);
  AddImage(popup, kDim);
  auto* animator = AddPopUpAnimator(popup);
  auto* tutorial = popup->AddComponent<PopUpTutorial>();
  tutorial->animTutorial = animator;

  struct Page {
    const char* name;
    const char* text;
  };
  const Page pages[] = {
      {"tutorial1", "Drag anywhere to lead Rodiruz Oroz.\nYour horde follows him."},
      {"tutorial2",
       "Touch humans to turn them into zombies.\nThe bigger the horde, the more it throws."},
      {"tutorial3",
       "Thrown zombies smash cars, soldiers and houses.\nComplete the mission before the time runs "
       "out!"},
  };
  // Runs parallel to the pages array: entry i receives the page built from pages[i]. A fourth page
  // needs an entry in both arrays and a higher loop bound.
  engine::Ref<GameObject>* refs[] = {&tutorial->tutorial1, &tutorial->tutorial2,
                                     &tutorial->tutorial3};
  for (int i = 0; i < 3; ++i) {
    // The pages share one spot, and this loop hides none of them, so the visible page is chosen
    // outside this builder.
    GameObject* page = Ui(pages[i].name, popup->transform(), {900, 700}, {0, 0});
    AddImage(page, kPanel);
    GameObject* text = Ui("txtTutorial", page->transform(), {820, 420}, {0, 80});
    AddText<engine::Text>(text, pages[i].text, 48.0f);
    *refs[i] = page;
  }
  // Valid only after the loop has filled the references; the buttons below need the pages as
  // parents.
  auto* p1 = tutorial->tutorial1.get();
  auto* p2 = tutorial->tutorial2.get();
  auto* p3 = tutorial->tutorial3.get();
  AddButton(Ui("btnNext", p1->transform(), {260, 110}, {250, -260}), tutorial,
            &PopUpTutorial::OnClick_Tutorial1_NextTutorial, "OnClick_Tutorial1_NextTutorial",
            "Next", kGreen);
  AddButton(Ui("btnPrev", p2->transform(), {260, 110}, {-250, -260}), tutorial,
            &PopUpTutorial::OnClick_Tutorial2_PrevTutorial, "OnClick_Tutorial2_PrevTutorial",
            "Back", kGrey);
  AddButton(Ui("btnNext", p2->transform(), {260, 110}, {250, -260}), tutorial,
            &PopUpTutorial::OnClick_Tutorial2_NextTutorial, "OnClick_Tutorial2_NextTutorial",
            "Next", kGreen);
  AddButton(Ui("btnPrev", p3->transform(), {260, 110}, {-250, -260}), tutorial,
            &PopUpTutorial::OnClick_Tutorial3_PrevTutorial, "OnClick_Tutorial3_PrevTutorial",
            "Back", kGrey);
  // Belongs to the pop-up and not to a page, so it stays put while pages change. Its top edge at
  // -350 meets the pages' bottom edge.
  AddButton(Ui("btnClose", popup->transform(), {300, 100}, {0, -400}), tutorial,
            &PopUpTutorial::OnClickClosePopUp, "OnClickClosePopUp", "Got it", kGreen);
  return popup;
}

// Builds the time-out pop-up, its two choices and its countdown. The controller gets the canvas as
// well, which the tutorial and pause pop-ups do without.
GameObject* BuildTimeOut(CanvasLevel* level, engine::Transform* root) {
  GameObject* popup = FullScreen("popupTimeOut", root);
  popup->SetActive(false);
  AddImage(popup, kDim);
  AddPopUpAnimator(popup);
  auto* timeOut = popup->AddComponent<PopUpTimeOut>();
  timeOut->canvasLevelReference = level;

  GameObject* title = Ui("txtTitle", popup->transform(), {800, 110}, {0, 560});
  AddText<engine::Text>(title, "Time's up!", 80.0f);
  // The victory and fail images occupy the same box, so only one can be shown clearly at a time.
  timeOut->victoryImg = AddImage(Ui("victoryImg", popup->transform(), {300, 300}, {0, 300}), kGreen,
                                 "result_victory");
  timeOut->failImg =
      AddImage(Ui("failImg", popup->transform(), {300, 300}, {0, 300}), kRed, "result_fail");
  timeOut->missionProgressTMP = AddText<engine::RichText>(
      Ui("missionProgressTMP", popup->transform(), {600, 100}, {0, 90}), "", 72.0f);
  // The same sheet as the HUD's mission icon, so sprite tags written for one text also work in the
  // other.
  timeOut->missionProgressTMP->spriteSheet = "mission_icons";
  timeOut->textInfo = AddText<engine::RichText>(
      Ui("textInfo", popup->transform(), {800, 140}, {0, -60}), "", 44.0f);

  // The advert button reaches 260 to the right of the centre, exactly where the ring starts (330 -
  // 70), so they touch without overlapping. The ring is a sibling and does not vanish if the
  // button is hidden.
  GameObject* ads = Ui("btnAddTimeOnAds", popup->transform(), {520, 130}, {0, -230});
  timeOut->btnAddTimeOnAds = AddButton(ads, timeOut, &PopUpTimeOut::OnClick_ViewAds,
                                       "OnClick_ViewAds", "Watch Ads", kGreen);
  GameObject* end = Ui("btnEndGame", popup->transform(), {400, 110}, {0, -400});
  AddButton(end, timeOut, &PopUpTimeOut::OnClick_EndGame, "OnClick_EndGame", "No, thanks", kGrey);

  // The countdown that ends the level when the player does not decide in time.
  GameObject* countDown = Ui("imgTimeCD", popup->transform(), {140, 140}, {330, -230});
  AddCountdownRing(countDown);
  // The animation length comes from the countdown class's own constant, so the ring and the
  // countdown share one duration.
  auto* countDownAnimator = countDown->AddComponent<engine::Animator>(
      GeneralTimeCD::MakeController(ImgTimeCDInGame::COUNTDOWN_SECONDS));
  countDownAnimator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  auto* cd = countDown->AddComponent<ImgTimeCDInGame>();
  cd->countDownAnimation = countDownAnimator;
  // Gives the countdown its way back to the pop-up; it holds no reference to the canvas itself.
  cd->popUpTimeOut = timeOut;

  // Created last to lie over the rest of the pop-up. It spans -150 to 150, covering the progress
  // and info texts but leaving the advert button, whose top is at -165, in view.
  GameObject* noNet = Ui("failConnectionNetwork", popup->transform(), {800, 300}, {0, 0});
  AddImage(noNet, kPanel);
  AddText<engine::Text>(Ui("txtFailConnection", noNet->transform(), {760, 240}, {0, 0}),
                        "No internet connection.\nPlease try again later.", 48.0f);
  noNet->SetActive(false);
  timeOut->failConnectionNetwork = noNet;
  return popup;
}

// Builds the leave-level question. Yes and No are bound to the pop-up's own controller, so this
// builder needs no canvas pointer.
GameObject* BuildPause(engine::Transform* root) {
  GameObject* popup = FullScreen("popupPauseGame", root);
  popup->SetActive(false);
  AddImage(popup, kDim);
  auto* animator = AddPopUpAnimator(popup);
  auto* pause = popup->AddComponent<PopUpPauseGame>();
  pause->animPauseGame = animator;
  GameObject* panel = Ui("panel", popup->transform(), {800, 500}, {0, 0});
  AddImage(panel, kPanel);
  AddText<engine::Text>(Ui("txtQuestion", panel->transform(), {740, 200}, {0, 100}),
                        "Leave the level?\nThis run will not be counted.", 48.0f);
  AddButton(Ui("btnYes", panel->transform(), {260, 110}, {-180, -140}), pause,
            &PopUpPauseGame::OnYesClick, "OnYesClick", "Yes", kRed);
  AddButton(Ui("btnNo", panel->transform(), {260, 110}, {180, -140}), pause,
            &PopUpPauseGame::OnNoClick, "OnNoClick", "No", kGreen);
  return popup;
}

}  // namespace

// Creates the root, then its parts, and returns the controller with its references filled in.
CanvasLevel* BuildLevelHud() {
  GameObject* root = GameObject::Create("CanvasLevel");
  RectTransform::Ensure(root);
  auto* canvas = root->AddComponent<engine::Canvas>();
  // Places the HUD over canvases with a sorting order below 10.
  canvas->sortingOrder = 10;
  root->AddComponent<engine::CanvasScaler>();
  // Has to exist before the helpers run, since they write to its fields and bind the pause button
  // and joystick to it.
  auto* level = root->AddComponent<CanvasLevel>();

  BuildTimer(level, root->transform());
  BuildMission(level, root->transform());
  BuildHordeBar(level, root->transform());
  BuildControls(level, root->transform());
  // Pop-ups last, so they are drawn over the HUD.
  level->popupTutorial = BuildTutorial(root->transform());
  // Built between the other two, so it covers the tutorial, and the pause question covers both.
  level->popupTimeOut = BuildTimeOut(level, root->transform());
  level->popupPauseGame = BuildPause(root->transform());
  return level;
}

}  // namespace content
