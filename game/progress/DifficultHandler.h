#pragma once
// The chosen difficulty and the level's gameplay values: the level's base values times the
// difficulty's factors. Memory only; 0 until a difficulty is selected for a level.
#include <cstdint>

#include "engine/core/Event.h"
#include "game/foundation/CustomPersistentSingleton.h"
#include "game/foundation/DifficultyIndex.h"

class DifficultHandler : public CustomPersistentSingleton<DifficultHandler> {
 public:
  DifficultyIndex Difficulty = DifficultyIndex::Easy;
  float SoldierHP = 0.0f;
  float SoldierSpeed = 0.0f;
  float SoldierDamage = 0.0f;
  float SpawnRocketRate = 0.0f;
  float HouseHP = 0.0f;
  float CarHP = 0.0f;
  float SpawnCarRate = 0.0f;
  float SpawnMadCarRate = 0.0f;
  float SpawnSoldierRate = 0.0f;
  float SpawnHumanRate = 0.0f;
  int16_t GameTime = 0;      // seconds, not scaled by the difficulty
  int16_t AdsBonusTime = 0;  // seconds, not scaled by the difficulty
  float MadCarDamage = 0.0f;
  float MeteorDamage = 0.0f;
  float MadCarHP = 0.0f;

  // Handler of OnLevelDifficultySelected: base values of the level, then the factors of the
  // difficulty. Each selection starts from the base values, so selections never compound.
  // A level or difficulty without a row gives zeros for its part.
  void SetUpInformationInGame(int16_t idLevel, DifficultyIndex difficulty);
  // Multiplies every value except the two times by the factor of Difficulty.
  void MultipleWithLevelDifficult();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Connection difficultySelected_;
};
