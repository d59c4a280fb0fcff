#pragma once
// Mission kinds. Also the sprite index of the mission icon and the first argument of
// ObserverListener::OnMissionExecute.
#include <cstdint>

class IDMission {
 public:
  IDMission() = delete;

  static constexpr int16_t KILL_HUMAN = 0;
  static constexpr int16_t KILL_SOLDIER = 1;
  static constexpr int16_t DESTROY_VEHICLE = 2;
  static constexpr int16_t DESTROY_BUILDING = 3;
  static constexpr int16_t REALSE_ZOMBIE = 4;
  static constexpr int16_t BLOWN_PLANE = 5;
};
