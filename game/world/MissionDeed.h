#pragma once
// A deed that counts for a killing mission: raised on the event hub only when the level's active
// mission is that kind.
#include <cstdint>

class MissionDeed {
 public:
  MissionDeed() = delete;
  // Raises OnMissionExecute(missionId, 1) when the active mission is `missionId`; true if raised.
  static bool Report(int16_t missionId);
  // The active mission of the level being played, -1 when there is none.
  [[nodiscard]] static int16_t ActiveMission();
};
