/*
 * Asks LevelHandler for the active mission on every call and raises the deed through
 * ObserverListener; a missing handler reads as -1, a missing hub as false.
 */
#include "game/world/MissionDeed.h"

#include "game/foundation/ObserverListener.h"
#include "game/progress/LevelHandler.h"

int16_t MissionDeed::ActiveMission() {
  const LevelHandler* levels = LevelHandler::Instance();
  return levels ? levels->GetActiveMissionID() : int16_t{-1};
}

bool MissionDeed::Report(int16_t missionId) {
  if (ActiveMission() != missionId) return false;
  ObserverListener* hub = ObserverListener::Instance();
  if (!hub) return false;
  hub->OnMissionExecute.Raise(missionId, int16_t{1});
  return true;
}
