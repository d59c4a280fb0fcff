#pragma once
// The saved level list ("MissionList", indented): per level, how far its once-time rewards
// were claimed. Answers which level to offer next, the active mission, and pays the rewards.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/foundation/ClaimedStatusIndex.h"
#include "game/foundation/CurrencyIndex.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/DifficultyIndex.h"
#include "game/progress/LevelObject.h"

class LevelHandler : public CustomPersistentSingleton<LevelHandler> {
 public:
  // Record k is level k. At least one record per LevelRequirementSheet row once loaded.
  std::vector<LevelObject> levelArrData;

  // Loads "MissionList", or GenerateMissions when absent. A stored list that is damaged or
  // shorter than the level table keeps every readable record, gets the missing ones with
  // claimedState 0, and is written back.
  void GetSavedMission();
  // One unclaimed record per LevelRequirementSheet row, stored.
  void GenerateMissions();
  // The list itself.
  std::vector<LevelObject>& GetAllLevelArrData() { return levelArrData; }
  // The first record k whose state and the next record's are both 0; else the last record's
  // id; 0 for an empty list. Only records of levels in the table are walked.
  int16_t GetPlayingLevelID() const;
  // idMisison of the level to play; -1 (no mission) when it has no row.
  int16_t GetActiveMissionID() const;
  // UnClaimed for a level without a record.
  ClaimedStatusIndex GetLevelStatus(int16_t idLevel) const;
  // True when the level's state equals difficulty (Easy from UnClaimed, Normal from
  // EasyClaimed, Hard from NormalClaimed) and claimedValue reaches that requirement.
  bool CanIClaimOnceTimeReward(int16_t idLevel, DifficultyIndex difficulty,
                               int16_t claimedValue) const;
  // difficulty + 1 equals the level's state.
  bool IsLevelCleared(int16_t idLevel, DifficultyIndex difficulty) const;
  // Raises the level's state to difficulty + 1 and pays that once-time reward; the new state
  // and the wallet are stored together. Does nothing unless the state is exactly difficulty.
  void ClaimOnceTimeReward(int16_t idLevel, DifficultyIndex difficulty);
  // Banks the run's brains and geneCounts genes of a random kind (returned), stored together.
  CurrencyIndex ClaimNormalVictoryReward(int geneCounts);
  // (brains, genes) of a claim state's once-time reward; none for UnClaimed, other values
  // and a level without a reward row.
  std::optional<std::pair<int16_t, int16_t>> GetLevelOnceTimeRewardValue(
      int16_t idLevel, ClaimedStatusIndex claimStatus) const;

  // Stores the list, indented.
  void SaveMissionList() const;
  // GetSavedMission unless the start-up already ran it (for readers that may come first).
  void EnsureLoaded() {
    if (!loaded) GetSavedMission();
  }

 protected:
  void Start() override;

 private:
  const LevelObject* Record(int16_t idLevel) const;
  bool loaded = false;
};
