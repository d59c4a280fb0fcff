#pragma once
// The level-selection pop-up: one map of ten level buttons shown at a time, map navigation,
// and the level window that a level button opens.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class PopUpSelectLevel : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::GameObject>> mapList;  // map 0 holds levels 0-9, map 1 10-19
  engine::Ref<engine::GameObject> nextMapBtn;
  engine::Ref<engine::GameObject> prevMapBtn;
  engine::Ref<engine::GameObject> levelInforWindow;  // carries WindowLevelInfor
  int32_t activeMap = 0;                             // kept between openings

  void OnClickLevelSelected(int levelID);
  void OnClick_NextMap();
  void OnClick_PrevMap();

 protected:
  void OnEnable() override;

 private:
  void ShowOnlyActiveMap();
  void SetNavigationButtons();
};
