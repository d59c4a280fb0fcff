/*
 * Pays out the finished run once, in Start, then displays the result and handles the buttons.
 * Start picks one of two reward paths, each of which sets geneType and its own panel, and only
 * then fills the titles and counters. The two advert buttons change the score later and refresh
 * what they affect, each guarded by its own flag. The four leave buttons share leaving_, so just
 * one scene load can be started from here.
 */
#include "game/menus/CanvasEnd.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchAds.h"
#include "game/data/LevelRewardSheet.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/ArtSprite.h"
#include "game/menus/ShowMission.h"
#include "game/menus/TweenTextExtension.h"
#include "game/menus/WindowFailConnection.h"
#include "game/menus/WindowInforGift.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ScoreHandler.h"

namespace {
int16_t LevelToPlay() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  return data ? data->IdLevelToPlay : 0;
}
DifficultyIndex Difficulty() {
  const DifficultHandler* d = DifficultHandler::Instance();
  return d ? d->Difficulty : DifficultyIndex::Easy;
}
}  // namespace

void CanvasEnd::Start() {
  isViewdBonusBrain = false;
  isViewdGift = false;
  // The time scale is global, so a slowed or stopped run would otherwise carry over into this
  // screen.
  engine::Time::timeScale = 1.0f;
  ScoreHandler* score = ScoreHandler::Instance();
  LevelHandler* levels = LevelHandler::Instance();
  brainCounts = score ? score->brainScoreInGame : 0;
  geneCounts = score ? score->geneScoreInGame : 0;
  const int16_t l = LevelToPlay();
  const DifficultyIndex d = Difficulty();
  if (levels) levels->EnsureLoaded();
  // The once-time reward is claimed before SetUpOnceTimeReward, which looks up the amounts by the
  // level's status as it stands after the claim. In the other case the normal reward is claimed
  // with the run's genes, and the call tells which kind they are.
  if (score && levels && levels->CanIClaimOnceTimeReward(l, d, score->MissionValueCollector)) {
    levels->ClaimOnceTimeReward(l, d);
    SetUpOnceTimeReward();
  } else {
    geneType = levels ? levels->ClaimNormalVictoryReward(geneCounts) : CurrencyIndex::Brain;
    SetUpNonReward();
  }
  // The title depends on the objective alone: a won level whose once-time reward cannot be claimed
  // still shows the victory title, over the normal reward panel.
  SetUpTittleText(score && score->GetObjectiveProgress() >= 100);
  SetUpCanvasEnd();
  // The counters elsewhere follow the banked wallet.
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnChangeCurrency.HasListeners())
    hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
}

void CanvasEnd::SetUpOnceTimeReward() {
  const int16_t l = LevelToPlay();
  const auto& rewards = LevelRewardSheet::GetDictionary();
  auto row = rewards.find(l);
  // A level without a row in the sheet falls back to kind 0. The kind must be set before
  // AddGenesTotal, which is given it, and before the icons are chosen.
  geneType = static_cast<CurrencyIndex>(row != rewards.end() ? row->second->geneType : 0);
  if (ScoreHandler* score = ScoreHandler::Instance()) {
    score->AddBrainsTotal();
    score->AddGenesTotal(geneType);
  }
  if (nonReward) nonReward->SetActive(false);
  if (onceTimeReward) onceTimeReward->SetActive(true);
  const LevelHandler* levels = LevelHandler::Instance();
  if (levels) {
    if (auto value = levels->GetLevelOnceTimeRewardValue(l, levels->GetLevelStatus(l))) {
      if (onceTimeBrainRewad) onceTimeBrainRewad->text = std::to_string(value->first);
      if (onceTimeGeneRewad) onceTimeGeneRewad->text = std::to_string(value->second);
    }
  }
  SetUpGeneImage(geneTypeImg.get());
  SetUpGeneImage(onceTimeGeneImg.get());
}

void CanvasEnd::SetUpNonReward() {
  if (nonReward) nonReward->SetActive(true);
  if (onceTimeReward) onceTimeReward->SetActive(false);
  if (geneCounts <= 0) {
    if (geneTypeImg) geneTypeImg->SetEnabled(false);
  } else {
    SetUpGeneImage(geneTypeImg.get());
  }
  RefreshUpgradeSign();
}

void CanvasEnd::RefreshUpgradeSign() {
  const ScoreHandler* score = ScoreHandler::Instance();
  if (upgradeSignBuyable) upgradeSignBuyable->SetActive(score && score->IsUpgradeBuyable());
}

namespace {
// A title image carries its caption as child objects, which follow the image.
void ShowTitle(engine::Image* title, bool shown) {
  if (!title) return;
  // Disabling the image hides only its own picture; its object stays active, so the caption
  // objects have to be switched one by one.
  title->SetEnabled(shown);
  engine::Transform* t = title->gameObject()->transform();
  for (int i = 0; i < t->childCount(); ++i) t->GetChild(i)->gameObject()->SetActive(shown);
}
}  // namespace

void CanvasEnd::SetUpTittleText(bool isVictory) {
  ShowTitle(imgTittleWin.get(), isVictory);
  ShowTitle(imgTittleFail.get(), !isVictory);
}

// Reads the score again, since the reward step has run in between, and the counters show what it
// left.
void CanvasEnd::SetUpCanvasEnd() {
  const ScoreHandler* score = ScoreHandler::Instance();
  brainCounts = score ? score->brainScoreInGame : 0;
  geneCounts = score ? score->geneScoreInGame : 0;
  SetUpCountText(brainCounts, geneCounts);
  if (showMissionArea) showMissionArea->ShowInforMission();
}

void CanvasEnd::SetUpCountText(int brainCount, int geneCount) {
  const ScoreHandler* score = ScoreHandler::Instance();
  if (baseBrainTMP) baseBrainTMP->text = std::to_string(score ? score->GetLevelBaseReward() : 0);
  if (missionProgressTMP)
    missionProgressTMP->text = std::to_string(score ? score->GetObjectiveProgress() : 0) + " %";
  if (brainsCountsTxt) {
    brainsCountsTxt->text = std::to_string(brainCount);
    // Counts up from 0 to the final number over COUNT_SECONDS.
    TweenTextExtension::DOTextInt(brainsCountsTxt.get(), 0, brainCount, COUNT_SECONDS,
                                  std::string());
  }
  // Without genes their area is hidden and the brains area is anchored to the full width and the
  // upper 60 percent of its parent.
  if (geneCounts <= 0) {
    if (geneCountArea) geneCountArea->SetActive(false);
    if (brainsCountArea) {
      brainsCountArea->SetAnchors({0.0f, 0.4f}, {1.0f, 1.0f});
      brainsCountArea->SetOffsets({0.0f, 0.0f}, {0.0f, 0.0f});
    }
    return;
  }
  if (geneCountsTxt) geneCountsTxt->text = std::to_string(geneCount);
  if (geneTypeImg) geneTypeImg->SetEnabled(true);
}

// Kinds 1 to 5 map to icons 0 to 4. Anything else, such as kind 0, takes the fallback icon 5.
void CanvasEnd::SetUpGeneImage(engine::Image* imageToSet) {
  const int kind = static_cast<int>(geneType);
  ArtSprite::ApplyGeneIcon(imageToSet, static_cast<int16_t>(kind >= 1 && kind <= 5 ? kind - 1 : 5));
}

void CanvasEnd::OnClick_WatchAds() {
  // Paid once; a player without a network is still told why nothing comes.
  if (isViewdBonusBrain && WatchAds::IsNetReachable()) return;
  // The advert may end after this screen is gone, so the callback holds a Ref and tests it instead
  // of using `this` directly.
  engine::Ref<CanvasEnd> self(this);
  (void)WindowFailConnection::WatchAdsOrTell(
      inforNetworkConnectFail.get(),
      [self] {
        if (self) self->WatchAdsSuccess();
      },
      WatchAds::WHERE_BONUS_X2);
}

void CanvasEnd::WatchAdsSuccess() {
  // A second reward (two requests before the first paid) is not paid twice.
  if (isViewdBonusBrain) return;
  if (ScoreHandler* score = ScoreHandler::Instance()) score->DoubleScoreByWatchAds();
  if (watchAdsBtn) watchAdsBtn->interactable = false;
  // Only the brains shown are doubled: 120 brains and 4 genes become 240 and 4, and the brain
  // counter runs up from 0 again.
  brainCounts = 2 * brainCounts;
  SetUpCountText(brainCounts, geneCounts);
  isViewdBonusBrain = true;
  // The sign is refreshed only while the normal reward panel is open.
  if (nonReward && nonReward->activeSelf()) RefreshUpgradeSign();
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnChangeCurrency.HasListeners())
    hub->OnChangeCurrency.Raise(CurrencyIndex::Brain);
}

void CanvasEnd::OnClick_Gift() {
  if (isViewdGift && WatchAds::IsNetReachable()) return;  // as double brains
  engine::Ref<CanvasEnd> self(this);
  (void)WindowFailConnection::WatchAdsOrTell(
      inforNetworkConnectFail.get(),
      [self] {
        if (self) self->WatchGiftAdsSuccess();
      },
      WatchAds::WHERE_GIFT);
}

void CanvasEnd::WatchGiftAdsSuccess() {
  if (isViewdGift) return;
  ScoreHandler* score = ScoreHandler::Instance();
  // Leaves before the flag is set, so the gift can still be claimed later.
  if (!score) return;
  WindowInforGift::Show(windowInforGift.get(), score->GenerateGift());
  if (giftBtn) giftBtn->interactable = false;
  isViewdGift = true;
  // The gift may have made an upgrade affordable.
  RefreshUpgradeSign();
}

void CanvasEnd::OnClick_NextLevel() {
  NavigateScene* nav = NavigateScene::Instance();
  if (!nav || leaving_) return;
  // Set before the load and not reset, so further presses on any leave button are ignored until
  // the scene changes.
  leaving_ = true;
  const int16_t l = LevelToPlay();
  const LevelHandler* levels = LevelHandler::Instance();
  const auto count = static_cast<int>(levels ? levels->levelArrData.size() : 0);
  // With 30 levels, level 29 is the last and leads to the map, while level 28 goes on to 29.
  // Without a level handler the count is 0, which leads to the map too.
  if (l + 1 >= count) {
    nav->LoadStartMenu(SpecialLoadStartScene::LoadWithMap, 0.0f);
    return;
  }
  // Stored before the load, because the start menu reads this id to decide which level window to
  // open.
  if (DataInGameHandler* data = DataInGameHandler::Instance())
    data->SetIDLevelToPlay(static_cast<int16_t>(l + 1));
  nav->LoadStartMenu(SpecialLoadStartScene::LoadWithSelectLevel, 0.0f);
}

void CanvasEnd::OnClick_RestartGame() {
  NavigateScene* nav = NavigateScene::Instance();
  if (!nav || leaving_) return;
  leaving_ = true;
  // Listeners reset their run data before the same level is loaded again.
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnResetDataToGoInGame.HasListeners())
    hub->OnResetDataToGoInGame.Raise();
  nav->LoadGameLevel(LevelToPlay());
}

void CanvasEnd::OnClick_GoMenu() {
  NavigateScene* nav = NavigateScene::Instance();
  if (!nav || leaving_) return;
  leaving_ = true;
  nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, 0.0f);
}

void CanvasEnd::OnClick_Upgrade() {
  NavigateScene* nav = NavigateScene::Instance();
  if (!nav || leaving_) return;
  leaving_ = true;
  nav->LoadStartMenu(SpecialLoadStartScene::LoadWithUpgrade, 0.0f);
}
