#pragma once
// Switches a level's objects by the kind of level: the barriers stand in ordinary levels, the
// mission points (and whatever else serves them) only in the special levels, the tenth of each
// map (level ids 9 and 19).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class SpecialMissionTargetManager : public engine::Behaviour {
 public:
  std::vector<engine::GameObject*> barrierList;
  std::vector<engine::GameObject*> specialMissionList;

  [[nodiscard]] static bool IsSpecialLevel(int16_t idLevel) { return idLevel % 10 == 9; }

  void Awake() override;
};
