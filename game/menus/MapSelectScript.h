#pragma once
// One map of the level selection: its title and its ten level buttons, laid out from the saved
// level list each time the map is shown.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/progress/LevelObject.h"

namespace engine {
class Text;
}
class ButtonLevel;

class MapSelectScript : public engine::Behaviour {
 public:
  static constexpr int LEVELS_PER_MAP = 10;
  int32_t map = 0;
  engine::Ref<engine::Text> tmpMapTitle;
  std::vector<engine::Ref<ButtonLevel>> buttonLevelList;  // in level order

  void SetUpMap(const std::vector<LevelObject>& levelDataList, int16_t idPlayingLevel);

 protected:
  void OnEnable() override;
};
