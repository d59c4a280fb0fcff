#pragma once
// The player's wallet (brains and five gene kinds) and the rewards of a run. The wallet is
// stored under "Currency" after every change. The handler raises no events; callers that
// change the wallet announce it with OnChangeCurrency.
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Event.h"
#include "game/foundation/CurrencyIndex.h"
#include "game/foundation/CustomPersistentSingleton.h"

class ScoreHandler : public CustomPersistentSingleton<ScoreHandler> {
 public:
  static constexpr size_t CURRENCY_COUNT = 6;
  static constexpr int PROGRESS_CAP = 300;  // percent

  // Index = CurrencyIndex: 0 brains, 1 to 5 genes. Counters saturate instead of overflowing.
  std::array<int32_t, CURRENCY_COUNT> currencyArr{};
  int32_t brainScoreInGame = 0;       // brains of the current run, set at the level's end
  int32_t geneScoreInGame = 0;        // genes picked up in the current run
  int16_t MissionValueCollector = 0;  // mission count of the current run
  int16_t MissionRequireValue = 0;    // count the level needs at the current difficulty

  // --- wallet ---
  // The counter; 0 for an index outside 0 to 5.
  int GetAnCurrency(CurrencyIndex currencyIndex) const;
  void AddBrainsTotal(int brainsToAdd);
  // Banks the run's brains.
  void AddBrainsTotal();
  // An index outside 0 to 5 changes nothing.
  void AddGenesTotal(CurrencyIndex genetype, int16_t amount);
  // Banks the run's genes into that kind.
  void AddGenesTotal(CurrencyIndex genetype);
  // Adds to a kind drawn uniformly from 1 to 4 (never FireRateGene) and returns it.
  CurrencyIndex AddRandomGenesTotal(int numberToAdd);
  bool IsDecreaseBrainsAvailable(int amount) const;
  // Pays amount; false and no change when the wallet cannot, or when amount is negative.
  bool DecreaseBrains(int amount);
  bool IsDecreaseGeneAvailable(CurrencyIndex geneType, int16_t amount) const;
  bool DecreaseGene(CurrencyIndex geneType, int16_t amount);
  // Loads "Currency" (repairing a damaged value, see SavedList), or GenerateCurrency when absent.
  void InitCurrency();
  // Six zeros, stored.
  void GenerateCurrency();
  // Stores the wallet, compact.
  void SaveCurrency();
  // Brains + 1000 and every gene + 5.
  void AddResourceCheat();

  // --- run and mission ---
  // Handler of OnMissionExecute; the raisers send only the active mission's events.
  void ExecuteMission(int16_t idMission, int16_t valueToAdd);
  // Requirement of the level to play at the current difficulty; 0 without a row.
  int16_t GetMissionValue() const;
  // Handler of OnResetDataToGoInGame: zeroes the run and takes the requirement.
  void ResetData();
  // Collector * 100 / requirement (truncated), 0 for requirement 0, capped at 300.
  int GetObjectiveProgress() const;
  // Brains for 100 % at the current difficulty; 0 without a row.
  int GetLevelBaseReward() const;
  // Run brains = ceil(base * progress / 100). Called once at the level's end.
  void SetBrainScoreInGame();
  int GetBrainRewardCalculated() const { return brainScoreInGame; }
  void AddGeneScoreInGame(int amount);
  int GetGeneScoreInGame() const { return geneScoreInGame; }
  // The current level's mission name (or description) with every "XX" replaced by the
  // requirement; "" when the level or its mission has no row.
  std::string GetMissionDescription(bool isName) const;

  // --- rewards ---
  // Once-time reward of claim state statusClaim (1 Easy, 2 Normal, 3 Hard) of a level.
  void AddOnceTimeBrainReward(int16_t idLevel, int16_t statusClaim);
  void AddOnceTimeGeneReward(int16_t idLevel, int16_t statusClaim);
  // Pays the run's brains a second time.
  void DoubleScoreByWatchAds();
  // Draws brains 100..149, gene amount 1..2 and gene kind 1..4, pays them (in one stored
  // change) and returns {brains, amount, kind}.
  std::array<int16_t, 3> GenerateGift();

  // --- shop signs ---
  bool IsSkinBuyAble() const;
  bool IsUpgradeBuyable() const;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void Add(size_t index, int64_t amount);
  std::array<engine::Connection, 2> subscriptions_;
};
