#pragma once
// What the game expects of the data tables, checked before they are used: walked tables keyed
// 0 to N-1, one row per level in the per-level tables, the three difficulties and two maps,
// an objective for every mission a level uses, and every number in its sensible range.
// Nonsense in the file (a negative game time, an empty table, a duplicate id) would otherwise
// show up much later as a level that never ends or a player's choice reset.
#include <string>

#include "game/data/SerializableSet.h"

class TableRules {
 public:
  TableRules() = delete;

  // The first rule the set breaks, as "Table[row] (key K).field: what is wrong", or "" when it
  // keeps to every rule. Rows are checked in set order, so the message is stable.
  [[nodiscard]] static std::string FirstViolation(const SerializableSet& set);

  static constexpr int16_t kMissionKinds = 6;  // IDMission::KILL_HUMAN .. BLOWN_PLANE
  static constexpr int16_t kGeneKinds = 5;     // gene kinds 1 to 5
};
