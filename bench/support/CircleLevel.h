#pragma once
// The level controller of the benchmarks' levels: the joystick steers the leader round a circle
// about the map's centre, pulled back onto it when he drifts; it counts the horde as the HUD
// would.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/world/ILevelController.h"

namespace engine {
class Transform;
}

namespace bench {

class CircleLevel : public engine::Behaviour, public ILevelController {
 public:
  engine::Transform* leader = nullptr;
  float radius = 60.0f;
  int32_t count = 0;

  void Awake() override;
  engine::Vector3 GetVectorTargetTouch() override;
  int32_t GetZombiesCount() override { return count; }
  void OnChangeTextCountZombie(int32_t change) override { count += change; }
};

}  // namespace bench
