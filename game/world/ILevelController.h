#pragma once
// What the moving world needs from the level it plays in: the joystick, and the HUD's horde
// count. The level controller (CanvasLevel) implements it and registers itself when it is
// created; the world never includes the level's headers.
//
// Without a registered controller (tests, benchmarks) the world carries on: the joystick reads
// zero, the horde count is the zombie spawner's live list, and count changes go nowhere.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class Object;
}

class ILevelController {
 public:
  virtual ~ILevelController() = default;

  // The last joystick value as (x, y, 0); zero while released.
  virtual engine::Vector3 GetVectorTargetTouch() = 0;
  // The horde size shown on the HUD.
  virtual int32_t GetZombiesCount() = 0;
  // The zombie spawner reports +1 for each zombie spawned and -1 for each one handed back.
  virtual void OnChangeTextCountZombie(int32_t change) = 0;

  // The controller of the loaded level, or null. `owner` is the component that implements the
  // interface: the registration ends when that object is destroyed (and on a runtime reset), so
  // nobody reads a freed controller.
  static ILevelController* Instance();
  static void Register(ILevelController* controller, const engine::Object* owner);
  // Ends the registration if `controller` is the registered one.
  static void Unregister(ILevelController* controller);
};
