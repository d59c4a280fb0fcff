#pragma once
// One row of the skin list: the skin's icon, name and price, or that it is bought or worn.
// A tap buys an unbought skin or puts on a bought one.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class SkinItemScroller : public engine::Behaviour {
 public:
  static constexpr float FLASH_SECONDS = 0.1f;

  engine::Ref<engine::GameObject> bgSelected, inforCost, inforSwitch, inforUsed;
  engine::Ref<engine::Image> skinIcon;
  engine::Ref<engine::Text> tmpSkinName, tmpCost;
  int32_t Status = 0;  // 0 not bought, 1 bought, 2 worn
  int16_t idNumber = 0;
  int32_t costNumber = 0;

  void SetUpToShow(int16_t id);
  void SetUpInforStatus(int status);
  void OnClick_Row();
  void ConfirmAction();
  void ConfirmBuy();
  void ConfirmSwitch();

 private:
  engine::Routine ClickIE();
};
