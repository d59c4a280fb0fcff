#pragma once
// The data-table set: the nine tables of tuning data, in load order. Read from
// content/data/tables.json by SerializableSetReader; Deserializer copies the rows into the
// row classes' lookups. A null row pointer stands for a missing row.
#include <memory>
#include <vector>

#include "game/data/DifficultyMultiplyValueSheet.h"
#include "game/data/LevelMultiplyValueSheet.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/data/LevelRewardSheet.h"
#include "game/data/MapInforSheet.h"
#include "game/data/MutateUpgradeSheet.h"
#include "game/data/ObjectiveSheet.h"
#include "game/data/SkinListSheet.h"
#include "game/data/StatUpgradeSheet.h"

class SerializableSet {
 public:
  template <class Row>
  using Rows = std::vector<std::shared_ptr<Row>>;

  Rows<SkinListSheet> SkinLists;
  Rows<MapInforSheet> MapInfors;
  Rows<StatUpgradeSheet> StatUpgrades;
  Rows<MutateUpgradeSheet> MutateUpgrades;
  Rows<ObjectiveSheet> Objectives;
  Rows<LevelRequirementSheet> LevelRequirements;
  Rows<LevelMultiplyValueSheet> LevelMultiplyValues;
  Rows<DifficultyMultiplyValueSheet> DifficultyMultiplyValues;
  Rows<LevelRewardSheet> LevelRewards;

  // Empties all nine arrays (the lookups are not touched).
  void Clear();
  // Total number of row slots over the nine arrays.
  size_t RowCount() const;
};
