/*
 * Turns the choice of a level and difficulty into the gameplay numbers of a run. The hub's
 * selection event runs SetUpInformationInGame, which overwrites every value from the level's row
 * and then has MultipleWithLevelDifficult scale them by the difficulty's row. The results stay in
 * the public fields until the next selection.
 */
#include "game/progress/DifficultHandler.h"

#include "game/data/DifficultyMultiplyValueSheet.h"
#include "game/data/LevelMultiplyValueSheet.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/TableRows.h"

void DifficultHandler::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance()) {
    difficultySelected_ =
        hub->OnLevelDifficultySelected.Connect(this, &DifficultHandler::SetUpInformationInGame);
  }
}

void DifficultHandler::OnDisable() { difficultySelected_.Reset(); }

void DifficultHandler::SetUpInformationInGame(int16_t idLevel, DifficultyIndex difficulty) {
  // Set before the scaling step at the end, which picks its factor row by this field.
  Difficulty = difficulty;
  const LevelMultiplyValueSheet empty;
  const LevelMultiplyValueSheet* found = TableRows<LevelMultiplyValueSheet>::Find(idLevel);
  const LevelMultiplyValueSheet& level = found ? *found : empty;
  SoldierHP = level.soldierHP;
  SoldierSpeed = level.soldierSpeed;
  SoldierDamage = level.soldierDamage;
  SpawnRocketRate = level.spawnRocketRate;
  HouseHP = level.houseHP;
  CarHP = level.carHP;
  SpawnCarRate = level.spawnCarRate;
  SpawnMadCarRate = level.spawnMadCar;
  SpawnSoldierRate = level.spawnSoldierRate;
  SpawnHumanRate = level.spawnHumanRate;
  GameTime = level.gameTime;
  AdsBonusTime = level.adsBonusTime;
  MadCarDamage = level.madcarDamage;
  MeteorDamage = level.rocketDamage;
  MadCarHP = level.madcarHP;
  MultipleWithLevelDifficult();
}

void DifficultHandler::MultipleWithLevelDifficult() {
  const DifficultyMultiplyValueSheet empty;
  const DifficultyMultiplyValueSheet* found =
      TableRows<DifficultyMultiplyValueSheet>::Find(static_cast<int16_t>(Difficulty));
  const DifficultyMultiplyValueSheet& factor = found ? *found : empty;
  SoldierHP *= factor.soldierHP;
  SoldierSpeed *= factor.soldierSpeed;
  SoldierDamage *= factor.soldierDamage;
  SpawnRocketRate *= factor.spawnRocketRate;
  HouseHP *= factor.houseHP;
  CarHP *= factor.carHP;
  SpawnCarRate *= factor.spawnCarRate;
  SpawnMadCarRate *= factor.spawnMadCar;
  SpawnSoldierRate *= factor.spawnSoldierRate;
  SpawnHumanRate *= factor.spawnHumanRate;
  MadCarDamage *= factor.madcarDamage;
  MeteorDamage *= factor.rocketDamage;
  MadCarHP *= factor.madcarHP;
}
