/*
 * Writes the level and mission lines from the progress singletons, with a default for each handler
 * that is absent.
 */
#include "game/menus/ShowMission.h"

#include "engine/ui/RichText.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/ScoreHandler.h"

std::string ShowMission::GetLevelEndInfor() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  // Level ids count from 0 and the shown number from 1, so without either handler the line reads
  // Level 1: Easy.
  const int level = data ? data->IdLevelToPlay : 0;
  const char* name = "Easy";
  switch (difficulty ? difficulty->Difficulty : DifficultyIndex::Easy) {
    case DifficultyIndex::Normal:
      name = "Normal";
      break;
    case DifficultyIndex::Hard:
      name = "Hard";
      break;
    // Easy and unlisted values keep the name set before the switch.
    default:
      break;
  }
  return "<color=#76B90F>Level</color> " + std::to_string(level + 1) + ": " + name;
}

void ShowMission::ShowInforMission() {
  if (levelInfor) levelInfor->text = GetLevelEndInfor();
  const ScoreHandler* score = ScoreHandler::Instance();
  if (missionInfor) missionInfor->text = score ? score->GetMissionDescription(true) : "";
}
