#pragma once
// Shared by the progress tests: every test starts from an empty world, an empty in-memory
// store and empty data tables, with warnings and errors captured. Tables come either from the
// small fixture set below (values chosen so each rule shows) or from the shipped file.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/Deserializer.h"
#include "game/data/ResourceHandler.h"
#include "game/data/SerializableSet.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/StorageKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ProgressManagers.h"
#include "game/progress/ScoreHandler.h"
#include "game/progress/ShopHandler.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/UpgradeLevelHandler.h"

inline constexpr const char* kShippedTables = HORDE_SOURCE_DIR "/content/data/tables.json";

// Fixture tables.
//  Skins 0..3 cost 0, 300, 0, 500; art names tex_k / mesh_k / icon_k.
//  Upgrade levels 0..10: brain cost 10 * (L + 2) for every stat (level 4 costs 60), except
//  fire rate, whose maximum is level 3; every other stat's maximum is level 10.
//  Values: throwDamage 10 + L, speed 1 + L / 10, health 3 + L, bounce 1 + L, fireRate 2 - L / 10.
//  Mutate level 5 with gene costs 2, 3, 4, 5, 6 for stats 0..4.
//  Levels 0..3: missions 0, 1, 0, 1; requirements (20, 30, 40), (3, 5, 7), (10, 20, 30),
//  (0, 0, 0); base brains Easy 40, 10, 7, 40 (Normal +1, Hard +2); once-time brains 100 + k,
//  200 + k, 300 + k, genes 1, 2, 3 of kind geneType (1, 2, 3, and 9 for level 3).
inline SerializableSet MakeFixtureTables() {
  SerializableSet set;
  const int16_t skinCosts[] = {0, 300, 0, 500};
  for (int16_t k = 0; k < 4; ++k) {
    auto skin = std::make_shared<SkinListSheet>();
    skin->id = k;
    skin->skinName = "Skin " + std::to_string(k);
    skin->imageName = "tex_" + std::to_string(k);
    skin->meshName = "mesh_" + std::to_string(k);
    skin->iconName = "icon_" + std::to_string(k);
    skin->cost = skinCosts[k];
    set.SkinLists.push_back(skin);
  }
  for (int16_t m = 0; m < 2; ++m) {
    auto map = std::make_shared<MapInforSheet>();
    map->id = m;
    map->name = "Map " + std::to_string(m);
    set.MapInfors.push_back(map);
  }
  for (int16_t level = 0; level <= 10; ++level) {
    auto row = std::make_shared<StatUpgradeSheet>();
    row->level = level;
    const int16_t cost = level == 10 ? -1 : int16_t(10 * (level + 2));
    row->throwDamage = int16_t(10 + level);
    row->throwDamageCost = cost;
    row->speed = 1.0f + level / 10.0f;
    row->speedCost = cost;
    row->health = int16_t(3 + level);
    row->healthCost = cost;
    row->bounce = int16_t(1 + level);
    row->bounceCost = cost;
    row->fireRate = 2.0f - level / 10.0f;
    row->fireRateCost = level >= 3 ? int16_t(-1) : cost;
    set.StatUpgrades.push_back(row);
  }
  auto mutate = std::make_shared<MutateUpgradeSheet>();
  mutate->id = 0;
  mutate->level = 5;
  mutate->geneDamageCost = 2;
  mutate->geneSpeedCost = 3;
  mutate->geneHPCost = 4;
  mutate->geneBounceCost = 5;
  mutate->geneFirerateCost = 6;
  set.MutateUpgrades.push_back(mutate);
  const char* names[] = {"Kill XX humans, XX!", "Kill the soldiers"};
  for (int16_t id = 0; id < 2; ++id) {
    auto objective = std::make_shared<ObjectiveSheet>();
    objective->id = id;
    objective->name = names[id];
    objective->description = "Description XX of " + std::to_string(id);
    set.Objectives.push_back(objective);
  }
  const int16_t requirements[4][3] = {{20, 30, 40}, {3, 5, 7}, {10, 20, 30}, {0, 0, 0}};
  const int16_t baseBrains[4] = {40, 10, 7, 40};
  const int16_t geneTypes[4] = {1, 2, 3, 9};
  for (int16_t k = 0; k < 4; ++k) {
    auto requirement = std::make_shared<LevelRequirementSheet>();
    requirement->idLevel = k;
    requirement->idMisison = int16_t(k % 2);
    requirement->easyRequire = requirements[k][0];
    requirement->normalRequire = requirements[k][1];
    requirement->hardRequire = requirements[k][2];
    set.LevelRequirements.push_back(requirement);

    auto values = std::make_shared<LevelMultiplyValueSheet>();
    values->idLevel = k;
    values->soldierHP = 10.0f + k;
    values->soldierSpeed = 2.0f;
    values->soldierDamage = 3.0f;
    values->spawnRocketRate = 4.0f;
    values->houseHP = 5.0f;
    values->carHP = 6.0f;
    values->spawnCarRate = 7.0f;
    values->spawnMadCar = 8.0f;
    values->spawnSoldierRate = 9.0f;
    values->spawnHumanRate = 10.0f;
    values->gameTime = int16_t(90 + k);
    values->adsBonusTime = 15;
    values->madcarDamage = 11.0f;
    values->rocketDamage = 12.0f;
    values->madcarHP = 13.0f;
    set.LevelMultiplyValues.push_back(values);

    auto reward = std::make_shared<LevelRewardSheet>();
    reward->idLevel = k;
    reward->easyBrain = int16_t(100 + k);
    reward->normalBrain = int16_t(200 + k);
    reward->hardBrain = int16_t(300 + k);
    reward->easyGene = 1;
    reward->normalGene = 2;
    reward->hardGene = 3;
    reward->geneType = geneTypes[k];
    reward->clearedGeneLimitation = 2;
    reward->baseBrainRewardEasy = baseBrains[k];
    reward->baseBrainRewardNormal = int16_t(baseBrains[k] + 1);
    reward->baseBrainRewardHard = int16_t(baseBrains[k] + 2);
    set.LevelRewards.push_back(reward);
  }
  // Factors: difficulty d multiplies column c (0-based) by (1 + d) * (c + 1) / 10.
  for (int16_t d = 0; d < 3; ++d) {
    auto factor = std::make_shared<DifficultyMultiplyValueSheet>();
    factor->idDifficulty = d;
    float* columns[] = {&factor->soldierHP,       &factor->soldierSpeed, &factor->soldierDamage,
                        &factor->spawnRocketRate, &factor->houseHP,      &factor->carHP,
                        &factor->spawnCarRate,    &factor->spawnMadCar,  &factor->spawnSoldierRate,
                        &factor->spawnHumanRate,  &factor->madcarDamage, &factor->rocketDamage,
                        &factor->madcarHP};
    for (int c = 0; c < 13; ++c) *columns[c] = float(1 + d) * float(c + 1) / 10.0f;
    set.DifficultyMultiplyValues.push_back(factor);
  }
  return set;
}

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    ResourceHandler::SetArtPath("");
    engine::Random::InitState(7);
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    ResourceHandler::SetArtPath("");
    engine::Debug::SetSink(nullptr);
  }

  // Installs the fixture tables (or a variant of them) as the process's tables.
  void UseTables(const SerializableSet& set) {
    tables = set;
    ASSERT_TRUE(Deserializer::Deserialize(tables));
  }
  void UseFixtureTables() { UseTables(MakeFixtureTables()); }
  // The shipped file, loaded by the data-table holder as in the game.
  void UseShippedTables() { ResourceHandler::SetDataPath(kShippedTables); }

  // A start of the game: the managers as the loading scene creates them, and their start-ups.
  void StartGame() {
    CreateProgressManagers();
    Frames(1);
  }
  // The application quits and starts again: memory is gone, the store stays.
  void RestartGame() {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
    StartGame();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }

  static std::string Stored(const char* key) {
    return engine::PlayerPrefs::GetString(key, "<none>");
  }
  static std::vector<std::string> StoredKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : engine::PlayerPrefs::All()) keys.push_back(key);
    return keys;
  }

  static ScoreHandler& Score() { return *ScoreHandler::Instance(); }
  static LevelHandler& Levels() { return *LevelHandler::Instance(); }
  static UpgradeLevelHandler& Upgrades() { return *UpgradeLevelHandler::Instance(); }
  static SkinHandler& Skins() { return *SkinHandler::Instance(); }
  static DataInGameHandler& Data() { return *DataInGameHandler::Instance(); }
  static DifficultHandler& Difficulty() { return *DifficultHandler::Instance(); }
  static ShopHandler& Shop() { return *ShopHandler::Instance(); }
  static ObserverListener& Hub() { return *ObserverListener::Instance(); }

  // Sets the wallet directly and stores it.
  static void SetWallet(std::array<int32_t, 6> wallet) {
    Score().currencyArr = wallet;
    Score().SaveCurrency();
  }

  bool WarningMentions(const std::string& word) const {
    for (const std::string& line : warnings)
      if (line.find(word) != std::string::npos) return true;
    return false;
  }

  SerializableSet tables;
  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
