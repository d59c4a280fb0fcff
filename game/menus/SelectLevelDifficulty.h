#pragma once
// One difficulty button of the level window, with three looks: unselected, selected, locked.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

class SelectLevelDifficulty : public engine::Behaviour {
 public:
  static constexpr engine::Color UNSELECTED_TEXT = engine::Color::FromRGB(11, 114, 43);

  engine::Ref<engine::Button> thisButt;
  engine::Ref<engine::Text> baseRewardText;
  engine::Ref<engine::GameObject> bgUnselected, imgUnselected;
  engine::Ref<engine::GameObject> bgSelected, imgSelected;
  engine::Ref<engine::GameObject> bgLock, imgLock;

  void SetUpToShow(bool isLock, bool isSelected);
  void ToSelectedMode();
  void ToUnselectedMode();
};
