/*
 * Resets and counts the nine row arrays as one unit. A new array is covered by Clear through the
 * assignment but must be added to RowCount by hand.
 */
#include "game/data/SerializableSet.h"

void SerializableSet::Clear() { *this = SerializableSet{}; }

size_t SerializableSet::RowCount() const {
  return SkinLists.size() + MapInfors.size() + StatUpgrades.size() + MutateUpgrades.size() +
         Objectives.size() + LevelRequirements.size() + LevelMultiplyValues.size() +
         DifficultyMultiplyValues.size() + LevelRewards.size();
}
