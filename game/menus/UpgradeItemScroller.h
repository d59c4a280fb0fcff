#pragma once
// One row of the upgrade list: a stat's name, level, pips and the price of its next step in
// brains or in the stat's gene; a tap buys the step.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"
#include "game/data/ArtAsset.h"
#include "game/foundation/CurrencyIndex.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

class UpgradeItemScroller : public engine::Behaviour {
 public:
  static constexpr engine::Color PAYABLE = engine::Color::FromRGB(51, 140, 25);
  static constexpr engine::Color NOT_PAYABLE = engine::Color::FromRGB(226, 38, 0);
  static constexpr float ROW_HEIGHT_OF_VIEW = 0.19f;
  static constexpr float FLASH_SECONDS = 0.1f;

  engine::Ref<engine::RectTransform> rectTransform;
  engine::Ref<engine::RectTransform> rectTransformViewPort;
  engine::Ref<engine::GameObject> inforUpgrade, inforMax;
  engine::Ref<engine::Text> tmpPowerType, tmpTextLevel, tmpCost;
  engine::Ref<engine::GameObject> bgNormal, bgMax;
  std::vector<engine::Ref<engine::GameObject>> currencyIconList;  // 0 brains, k gene kind k
  std::vector<engine::Ref<engine::Image>> levelSpriteList;
  ArtAsset emptyLevelSprite{"power_empty", 0x3A3A3A};
  ArtAsset filledLevelSprite{"power_filled", 0x7CFC00};
  int16_t idNumber = 0;
  int32_t powerLevelNumber = 0;
  int16_t costNumber = 0;
  int32_t maxLevelNumber = 0;

  void SetUpToShow(int16_t id, const std::string& powerType, int powerLevel, int cost,
                   int maxLevelNumber);
  void OnClick_Row();
  [[nodiscard]] bool ConfirmAction();  // true when the step was bought
  void UpdateNewLevel(int16_t indexUpgrade, int16_t levelToGet);
  void SetUpTextStatus();
  void SetUpBtnStatus();
  void ChangePowerLevelImage(int level);
  void SetUpCurrencyImage(int16_t powerID, int16_t level);
  void OnChangeCurrency(CurrencyIndex obj);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ClickIE();
  engine::Connection currencyChange_;
};
