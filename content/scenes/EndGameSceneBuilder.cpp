/*
 * Assembles the results screen in one pass under a single canvas and hands the pieces to a
 * CanvasEnd component, which holds them and receives the button clicks. That component goes on the
 * root before the children, since buttons are bound to it and its fields take the created images,
 * texts and panels. Sibling order is drawing order, so the background comes first and the two
 * windows last. The advert panel is switched off while its countdown is wired and on again
 * afterwards; the first-clear panel takes the same area and stays hidden.
 */
#include "content/scenes/EndGameSceneBuilder.h"

#include "content/scenes/MenuUi.h"
#include "content/scenes/StartSceneBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/level/GeneralTimeCD.h"
#include "game/menus/CanvasEnd.h"
#include "game/menus/ImgTimeCDEndGame.h"
#include "game/menus/RatioChecker.h"
#include "game/menus/ShowMission.h"

namespace content {

using engine::Color;
using engine::GameObject;
using namespace menu_ui;

CanvasEnd* BuildEndGameScene() {
  GameObject* root = GameObject::Create("CanvasEndGame");
  engine::RectTransform::Ensure(root);
  root->AddComponent<engine::Canvas>();
  auto* scaler = root->AddComponent<engine::CanvasScaler>();
  // The scaler has to be added before this line, because RatioChecker is handed a pointer to it.
  root->AddComponent<RatioChecker>()->scaler = scaler;
  engine::Transform* t = root->transform();
  AddImage(FullScreen("background", t), Color::FromRGB(28, 40, 34));
  auto* end = root->AddComponent<CanvasEnd>();

  // Both titles fill the same box, 680 to 880 above the centre, so showing one properly needs the
  // other hidden. Each label is a child of its image and goes with it.
  end->imgTittleWin = AddImage(Ui("imgTittleWin", t, {760, 200}, {0, 780}), kGreen, "title_win");
  Label(end->imgTittleWin->gameObject(), "label", "VICTORY!", 96.0f, Color::Black());
  end->imgTittleFail = AddImage(Ui("imgTittleFail", t, {760, 200}, {0, 780}), kRed, "title_fail");
  Label(end->imgTittleFail->gameObject(), "label", "FAILED", 96.0f);

  GameObject* mission = Ui("showMissionArea", t, {900, 200}, {0, 570});
  auto* show = mission->AddComponent<ShowMission>();
  show->levelInfor = AddText<engine::RichText>(
      Ui("levelInfor", mission->transform(), {880, 80}, {0, 50}), "", 56.0f);
  show->missionInfor =
      AddText(Ui("missionInfor", mission->transform(), {880, 80}, {0, -40}), "", 44.0f);
  end->showMissionArea = show;

  GameObject* stats = Ui("statsPanel", t, {900, 260}, {0, 330});
  AddImage(stats, kPanel);
  AddText(Ui("txtBase", stats->transform(), {400, 70}, {-200, 60}), "Base reward", 44.0f);
  end->baseBrainTMP =
      AddText(Ui("baseBrainTMP", stats->transform(), {300, 70}, {220, 60}), "0", 52.0f, kGreen);
  AddText(Ui("txtProgress", stats->transform(), {400, 70}, {-200, -50}), "Mission", 44.0f);
  end->missionProgressTMP =
      AddText(Ui("missionProgressTMP", stats->transform(), {300, 70}, {220, -50}), "0 %", 52.0f);

  GameObject* counts = Ui("countsPanel", t, {900, 300}, {0, 20});
  AddImage(counts, Color(0, 0, 0, 0.3f));
  GameObject* brains = GameObject::Create("brainsCountArea", counts->transform());
  auto* brainsRect = engine::RectTransform::Ensure(brains);
  // The anchors give this row the upper half of the panel and the zero offsets make it fit
  // exactly: 900 by 150 of the panel's 900 by 300. Changing the anchors alone is enough to resize
  // the row, and the icon and number follow because they are placed from its centre.
  brainsRect->SetAnchors({0.0f, 0.5f}, {1.0f, 1.0f});
  brainsRect->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
  AddImage(Ui("iconBrain", brains->transform(), {90, 90}, {-150, 0}), kGreen, "icon_brain");
  end->brainsCountsTxt = AddText<engine::RichText>(
      Ui("brainsCountsTxt", brains->transform(), {260, 100}, {60, 0}), "0", 72.0f);
  end->brainsCountArea = brainsRect;
  GameObject* genes = GameObject::Create("geneCountArea", counts->transform());
  auto* genesRect = engine::RectTransform::Ensure(genes);
  // The lower half, meeting the brain row at 0.5 with no gap or overlap.
  genesRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.5f});
  genesRect->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
  end->geneTypeImg = AddImage(Ui("geneTypeImg", genes->transform(), {90, 90}, {-150, 0}),
                              Color::White(), "icon_gene");
  end->geneCountsTxt =
      AddText(Ui("geneCountsTxt", genes->transform(), {260, 100}, {60, 0}), "0", 72.0f);
  end->geneCountArea = genes;

  // The normal panel: the upgrade sign and the two advert offers.
  GameObject* normal = Ui("nonReward", t, {900, 330}, {0, -300});
  normal->SetActive(false);  // wired first: the countdown starts when the panel shows
  GameObject* watch = Ui("watchAdsBtn", normal->transform(), {420, 130}, {-220, 80});
  end->watchAdsBtn =
      AddButton(watch, end, &CanvasEnd::OnClick_WatchAds, "OnClick_WatchAds", "x2 Brains", kGreen);
  // A sibling of the button, not its child, so hiding the button leaves this caption on screen;
  // the timer below therefore gets a reference to each.
  GameObject* info = Ui("watchAdsInfor", normal->transform(), {420, 60}, {-220, -20});
  auto* infoText = AddText(info, "Watch Ads to double", 36.0f);
  // On the offer's own button, left of its caption, clear of the Gift button beside it.
  GameObject* cd = Ui("imgTimeCD", watch->transform(), {70, 70}, {-170, 0});
  // The ring reaches 170 + 35 = 205 to the left of the button's centre, 5 short of the edge at
  // 210. As a child it also disappears with the button.
  AddCountdownRing(cd);
  // The animation takes its length from the countdown component's own constant, so a new duration
  // is set in one place.
  auto* cdAnim = cd->AddComponent<engine::Animator>(
      GeneralTimeCD::MakeController(ImgTimeCDEndGame::COUNTDOWN_SECONDS));
  // On scaled time the ring would stand still while the time scale is 0.
  cdAnim->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  auto* timer = cd->AddComponent<ImgTimeCDEndGame>();
  timer->countDownAnimation = cdAnim;
  timer->watchAdsBtn = watch;
  timer->watchAdsInfor = infoText;
  GameObject* gift = Ui("giftBtn", normal->transform(), {380, 130}, {230, 80});
  end->giftBtn = AddButton(gift, end, &CanvasEnd::OnClick_Gift, "OnClick_Gift", "Gift", kYellow);
  GameObject* sign = Ui("upgradeSignBuyable", normal->transform(), {600, 70}, {0, -120});
  AddText(sign, "An upgrade is ready to buy!", 40.0f, kYellow);
  end->upgradeSignBuyable = sign;
  end->nonReward = normal;
  // Comes after the last reference is set: the timer needs its animator, button and caption by the
  // time the panel becomes active.
  normal->SetActive(true);

  // Same size and position as the nonReward panel, so the two would cover each other if both were
  // shown.
  GameObject* once = Ui("onceTimeReward", t, {900, 330}, {0, -300});
  AddImage(once, kPanel);
  AddText(Ui("txtOnceTime", once->transform(), {800, 80}, {0, 110}), "First clear reward!", 56.0f,
          kYellow);
  AddImage(Ui("iconBrain", once->transform(), {90, 90}, {-300, -30}), kGreen, "icon_brain");
  end->onceTimeBrainRewad =
      AddText(Ui("onceTimeBrainRewad", once->transform(), {200, 90}, {-150, -30}), "0", 64.0f);
  end->onceTimeGeneImg = AddImage(Ui("onceTimeGeneImg", once->transform(), {90, 90}, {80, -30}),
                                  Color::White(), "icon_gene");
  end->onceTimeGeneRewad =
      AddText(Ui("onceTimeGeneRewad", once->transform(), {200, 90}, {230, -30}), "0", 64.0f);
  once->SetActive(false);
  end->onceTimeReward = once;

  // The four buttons form a grid: 440 wide at -230 and 230 leaves 20 between columns, and 140 high
  // at -600 and -780 leaves 40 between rows.
  AddButton(Ui("btnNextLevel", t, {440, 140}, {-230, -600}), end, &CanvasEnd::OnClick_NextLevel,
            "OnClick_NextLevel", "Next", kGreen, 60.0f);
  AddButton(Ui("btnRestart", t, {440, 140}, {230, -600}), end, &CanvasEnd::OnClick_RestartGame,
            "OnClick_RestartGame", "Restart", kDarkGreen, 60.0f);
  AddButton(Ui("btnMenu", t, {440, 140}, {-230, -780}), end, &CanvasEnd::OnClick_GoMenu,
            "OnClick_GoMenu", "Menu", kGrey, 60.0f);
  AddButton(Ui("btnUpgrade", t, {440, 140}, {230, -780}), end, &CanvasEnd::OnClick_Upgrade,
            "OnClick_Upgrade", "Upgrades", kDarkGreen, 60.0f);

  // Both windows hang from the canvas root, so hiding a reward panel does not hide them, and being
  // created last they are drawn over the buttons.
  end->windowInforGift = BuildGiftWindow(t);
  end->inforNetworkConnectFail = BuildFailConnectionWindow(t);
  return end;
}

}  // namespace content
