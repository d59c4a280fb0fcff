/*
 * The row lookups belong to the sheet types, not to a test, so rows loaded by one test would still
 * be there for the next; the fixture clears them on both sides. During a test, log lines pass
 * through the debug sink into two lists, and ErrorMentions searches the errors. LookupSizes
 * reports the lookups in load order, so comparing it with an expected vector shows how far a
 * stopped load got.
 */
#pragma once
// Shared by the data-table tests: a fixture that starts and ends every test with empty
// lookups and records the error and warning lines, and a small valid table set.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "game/data/Deserializer.h"
#include "game/data/SerializableSet.h"

// Sizes of the nine lookups, in set order.
inline std::vector<size_t> LookupSizes() {
  return {SkinListSheet::GetDictionary().size(),
          MapInforSheet::GetDictionary().size(),
          StatUpgradeSheet::GetDictionary().size(),
          MutateUpgradeSheet::GetDictionary().size(),
          ObjectiveSheet::GetDictionary().size(),
          LevelRequirementSheet::GetDictionary().size(),
          LevelMultiplyValueSheet::GetDictionary().size(),
          DifficultyMultiplyValueSheet::GetDictionary().size(),
          LevelRewardSheet::GetDictionary().size()};
}
// The parentheses matter: nine zeros, where braces would give the two elements 9 and 0.
inline std::vector<size_t> NoRows() { return std::vector<size_t>(9, 0); }

class DataTablesTest : public ::testing::Test {
 protected:
  // The lookups are cleared before the sink goes in, so the lists start with what the test itself
  // causes.
  void SetUp() override {
    Deserializer::Clear();
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    // The sink captures this fixture, so it has to go before the fixture is destroyed.
    engine::Debug::SetSink(nullptr);
    Deserializer::Clear();
  }

  // True when some error line contains every one of the words.
  bool ErrorMentions(std::initializer_list<std::string> words) const {
    // All words must occur in the same line. They match as substrings, so "level 2" is also found
    // in "level 26".
    for (const std::string& line : errors) {
      bool all = true;
      for (const std::string& w : words) all = all && line.find(w) != std::string::npos;
      if (all) return true;
    }
    return false;
  }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};

// Two rows in every table, keys 0 and 1 (StatUpgrades keys 0..3), distinct values per row.
inline SerializableSet MakeSmallSet() {
  SerializableSet set;
  for (int16_t k = 0; k < 2; ++k) {
    auto skin = std::make_shared<SkinListSheet>();
    skin->id = k;
    skin->skinName = "Skin " + std::to_string(k);
    // Costs are 0 and 100. The cast is needed because the product is an int.
    skin->cost = int16_t(100 * k);
    set.SkinLists.push_back(skin);
    auto map = std::make_shared<MapInforSheet>();
    map->id = k;
    map->name = "Map " + std::to_string(k);
    set.MapInfors.push_back(map);
    auto mutate = std::make_shared<MutateUpgradeSheet>();
    mutate->id = k;
    mutate->level = int16_t(5 * (k + 1));
    set.MutateUpgrades.push_back(mutate);
    auto objective = std::make_shared<ObjectiveSheet>();
    objective->id = k;
    set.Objectives.push_back(objective);
    auto requirement = std::make_shared<LevelRequirementSheet>();
    requirement->idLevel = k;
    set.LevelRequirements.push_back(requirement);
    auto values = std::make_shared<LevelMultiplyValueSheet>();
    values->idLevel = k;
    set.LevelMultiplyValues.push_back(values);
    auto difficulty = std::make_shared<DifficultyMultiplyValueSheet>();
    difficulty->idDifficulty = k;
    set.DifficultyMultiplyValues.push_back(difficulty);
    auto reward = std::make_shared<LevelRewardSheet>();
    reward->idLevel = k;
    reward->easyBrain = int16_t(100 + k);
    set.LevelRewards.push_back(reward);
  }
  // Four rows where the other tables have two, so the StatUpgrades slot stands out in a vector of
  // lookup sizes.
  for (int16_t level = 0; level < 4; ++level) {
    auto row = std::make_shared<StatUpgradeSheet>();
    row->level = level;
    row->throwDamage = int16_t(10 + level);
    set.StatUpgrades.push_back(row);
  }
  return set;
}
