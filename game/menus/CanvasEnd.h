#pragma once
// The results screen: banks the run's rewards when it opens (the level's once-time reward when
// the run earned it, the run's brains and genes otherwise), shows them counted up, offers
// double brains and a gift once each for an advert, and leaves for the next level, a restart,
// the menu or the upgrades.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/foundation/CurrencyIndex.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class RichText;
class Text;
}  // namespace engine
class ShowMission;

class CanvasEnd : public engine::Behaviour {
 public:
  static constexpr float COUNT_SECONDS = 1.0f;

  engine::Ref<engine::Image> imgTittleWin, imgTittleFail;
  engine::Ref<ShowMission> showMissionArea;
  engine::Ref<engine::RectTransform> brainsCountArea;
  engine::Ref<engine::GameObject> geneCountArea;
  engine::Ref<engine::Text> baseBrainTMP;
  engine::Ref<engine::Text> missionProgressTMP;
  engine::Ref<engine::RichText> brainsCountsTxt;
  engine::Ref<engine::Text> geneCountsTxt;
  engine::Ref<engine::Image> geneTypeImg;
  engine::Ref<engine::Button> watchAdsBtn;
  engine::Ref<engine::GameObject> nonReward;
  engine::Ref<engine::Button> giftBtn;
  engine::Ref<engine::GameObject> windowInforGift;
  engine::Ref<engine::GameObject> upgradeSignBuyable;
  engine::Ref<engine::GameObject> onceTimeReward;
  engine::Ref<engine::Text> onceTimeBrainRewad, onceTimeGeneRewad;
  engine::Ref<engine::Image> onceTimeGeneImg;
  engine::Ref<engine::GameObject> inforNetworkConnectFail;

  int32_t brainCounts = 0;
  int32_t geneCounts = 0;
  CurrencyIndex geneType = CurrencyIndex::Brain;
  bool isViewdBonusBrain = false;
  bool isViewdGift = false;

  void OnClick_NextLevel();
  void OnClick_RestartGame();
  void OnClick_GoMenu();
  void OnClick_Upgrade();
  void OnClick_WatchAds();
  void OnClick_Gift();

  void SetUpOnceTimeReward();
  void SetUpNonReward();
  void SetUpTittleText(bool isVictory);
  void SetUpCanvasEnd();
  void SetUpCountText(int brainCount, int geneCount);
  void SetUpGeneImage(engine::Image* imageToSet);
  void WatchAdsSuccess();
  void WatchGiftAdsSuccess();

 protected:
  void Start() override;

 private:
  void RefreshUpgradeSign();
  bool leaving_ = false;  // a leave button was pressed; the next scene is on its way
};
