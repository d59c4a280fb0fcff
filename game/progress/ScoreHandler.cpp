/*
 * Turns what happens in a run into brains and genes, and books every payment into or out of the
 * wallet. Mission events raise MissionValueCollector, GetObjectiveProgress sets it against
 * MissionRequireValue, SetBrainScoreInGame turns the percentage into run brains, and
 * AddBrainsTotal banks them, so these steps have to run in that order. Payments change a counter
 * through Add, which clamps but does not store; the public method around it then calls
 * SaveCurrency. Level and difficulty are read from their handlers at each lookup, while the
 * requirement is a copy taken in Start and ResetData.
 */
#include "game/progress/ScoreHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/data/LevelRewardSheet.h"
#include "game/data/ObjectiveSheet.h"
#include "game/data/SkinListSheet.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/StorageKey.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/CheckMutateLevel.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/SavedList.h"
#include "game/progress/SkinHandler.h"
#include "game/progress/TableRows.h"
#include "game/progress/UpgradeLevelHandler.h"

using engine::PlayerPrefs;

namespace {

// Guards the array subscripts below. Both ends are checked on the signed value, because -1 cast to
// size_t would become a huge index.
bool IsWalletIndex(CurrencyIndex index) {
  const int i = static_cast<int>(index);
  return i >= 0 && i < static_cast<int>(ScoreHandler::CURRENCY_COUNT);
}

int16_t LevelToPlay() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  return data ? data->IdLevelToPlay : 0;
}

// -1 when no difficulty handler is there (shutdown): no requirement or reward matches it.
int CurrentDifficulty() {
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  return difficulty ? static_cast<int>(difficulty->Difficulty) : -1;
}

// Clamps where a plain cast would wrap: 32767 + 1 arrives as 32768 and leaves as 32767, not as
// -32768.
int16_t Saturate16(int32_t value) {
  if (value > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (value < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(value);
}

}  // namespace

void ScoreHandler::Start() {
  brainScoreInGame = 0;
  geneScoreInGame = 0;
  MissionValueCollector = 0;
  // A first value from the level and difficulty set at this moment; ResetData takes it again for
  // each run.
  MissionRequireValue = GetMissionValue();
  InitCurrency();
  if (ObserverListener* hub = ObserverListener::Instance()) {
    subscriptions_[0] = hub->OnMissionExecute.Connect(this, &ScoreHandler::ExecuteMission);
    subscriptions_[1] = hub->OnResetDataToGoInGame.Connect(this, &ScoreHandler::ResetData);
  }
}

void ScoreHandler::OnDestroy() {
  for (engine::Connection& c : subscriptions_) c.Reset();
}

// --- wallet ---

void ScoreHandler::Add(size_t index, int64_t amount) {
  // Summed in 64 bits so that nothing overflows before the clamp: 2147483647 + 1 stays 2147483647.
  // The index is not checked here, so callers must pass 0 to 5. Leaving the save to them lets one
  // write cover several changes.
  const int64_t sum = static_cast<int64_t>(currencyArr[index]) + amount;
  currencyArr[index] = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int ScoreHandler::GetAnCurrency(CurrencyIndex currencyIndex) const {
  return IsWalletIndex(currencyIndex) ? currencyArr[static_cast<size_t>(currencyIndex)] : 0;
}

void ScoreHandler::AddBrainsTotal(int brainsToAdd) {
  Add(0, brainsToAdd);
  SaveCurrency();
}

void ScoreHandler::AddBrainsTotal() { AddBrainsTotal(brainScoreInGame); }

void ScoreHandler::AddGenesTotal(CurrencyIndex genetype, int16_t amount) {
  if (!IsWalletIndex(genetype)) return;
  Add(static_cast<size_t>(genetype), amount);
  SaveCurrency();
}

void ScoreHandler::AddGenesTotal(CurrencyIndex genetype) {
  if (!IsWalletIndex(genetype)) return;
  Add(static_cast<size_t>(genetype), geneScoreInGame);
  SaveCurrency();
}

CurrencyIndex ScoreHandler::AddRandomGenesTotal(int numberToAdd) {
  // The upper bound is exclusive, so 5 is not drawn. The result is always a valid wallet index and
  // needs no check before Add.
  const int kind = engine::Random::Range(1, 5);
  Add(static_cast<size_t>(kind), numberToAdd);
  SaveCurrency();
  return static_cast<CurrencyIndex>(kind);
}

bool ScoreHandler::IsDecreaseBrainsAvailable(int amount) const { return currencyArr[0] >= amount; }

bool ScoreHandler::DecreaseBrains(int amount) {
  // A negative price would pay the player; it is a caller's mistake, refused like a lack.
  if (amount < 0 || !IsDecreaseBrainsAvailable(amount)) return false;
  // The check above ensures that amount is at most the counter, so the result cannot fall below 0.
  Add(0, -static_cast<int64_t>(amount));
  SaveCurrency();
  return true;
}

bool ScoreHandler::IsDecreaseGeneAvailable(CurrencyIndex geneType, int16_t amount) const {
  // The index test must come first: it keeps an index outside the wallet from being used as a
  // subscript.
  return IsWalletIndex(geneType) && currencyArr[static_cast<size_t>(geneType)] >= amount;
}

bool ScoreHandler::DecreaseGene(CurrencyIndex geneType, int16_t amount) {
  if (amount < 0 || !IsDecreaseGeneAvailable(geneType, amount)) return false;
  Add(static_cast<size_t>(geneType), -static_cast<int64_t>(amount));
  SaveCurrency();
  return true;
}

void ScoreHandler::InitCurrency() {
  if (!PlayerPrefs::HasKey(StorageKey::KEY_STORE_CURRENCY)) {
    GenerateCurrency();
    return;
  }
  // ReadFixed leaves these zeros wherever it cannot take an element. A stored list of 50, -3, 7
  // gives 50, 0, 7, 0, 0, 0, and the repaired wallet is written back.
  std::array<int32_t, CURRENCY_COUNT> wallet{};
  // A negative counter can only come from damage; it starts again from 0.
  if (!SavedList::ReadFixed(StorageKey::KEY_STORE_CURRENCY, wallet,
                            [](int32_t count) { return count >= 0; })) {
    currencyArr = wallet;
    SaveCurrency();
    return;
  }
  currencyArr = wallet;
}

void ScoreHandler::GenerateCurrency() {
  currencyArr.fill(0);
  SaveCurrency();
}

void ScoreHandler::SaveCurrency() {
  PlayerPrefs::SetString(StorageKey::KEY_STORE_CURRENCY, JsonHelper::ToJson(currencyArr));
}

void ScoreHandler::AddResourceCheat() {
  Add(0, 1000);
  for (size_t kind = 1; kind < CURRENCY_COUNT; ++kind) Add(kind, 5);
  SaveCurrency();
}

// --- run and mission ---

void ScoreHandler::ExecuteMission(int16_t /*idMission*/, int16_t valueToAdd) {
  // Two 16-bit values are added in 32 bits, so the sum is exact until Saturate16 cuts it to the
  // range.
  MissionValueCollector = Saturate16(int32_t(MissionValueCollector) + valueToAdd);
}

// A difficulty of -1 ends in the default case. The resulting 0 makes GetObjectiveProgress report 0
// instead of dividing by it.
int16_t ScoreHandler::GetMissionValue() const {
  const LevelRequirementSheet* row = TableRows<LevelRequirementSheet>::Find(LevelToPlay());
  if (!row) return 0;
  switch (CurrentDifficulty()) {
    case 0:
      return row->easyRequire;
    case 1:
      return row->normalRequire;
    case 2:
      return row->hardRequire;
    default:
      return 0;
  }
}

void ScoreHandler::ResetData() {
  brainScoreInGame = 0;
  geneScoreInGame = 0;
  MissionValueCollector = 0;
  // Level and difficulty must be set before this runs, since a later change does not reach the
  // copy until the next reset. The wallet is left alone.
  MissionRequireValue = GetMissionValue();
}

int ScoreHandler::GetObjectiveProgress() const {
  if (MissionRequireValue <= 0) return 0;
  // Multiplies before dividing to keep the fraction: 7 of 30 gives 700 / 30 = 23, and 95 of 30
  // gives 316, which is cut to 300.
  const int progress = int(MissionValueCollector) * 100 / int(MissionRequireValue);
  return std::clamp(progress, 0, PROGRESS_CAP);
}

int ScoreHandler::GetLevelBaseReward() const {
  const LevelRewardSheet* row = TableRows<LevelRewardSheet>::Find(LevelToPlay());
  if (!row) return 0;
  switch (CurrentDifficulty()) {
    case 0:
      return row->baseBrainRewardEasy;
    case 1:
      return row->baseBrainRewardNormal;
    case 2:
      return row->baseBrainRewardHard;
    default:
      return 0;
  }
}

void ScoreHandler::SetBrainScoreInGame() {
  const int product = GetLevelBaseReward() * GetObjectiveProgress();
  // Divides as float, because an integer division would drop the remainder before ceil sees it.
  // Base 35 at 23 percent gives 805, then 8.05, then 9 brains. Progress above 100 pays more than
  // the base, up to three times.
  brainScoreInGame = static_cast<int32_t>(std::ceil(static_cast<float>(product) / 100.0f));
}

void ScoreHandler::AddGeneScoreInGame(int amount) {
  // Same 64-bit sum and clamp as in Add, but on the run's counter only; nothing is stored here.
  const int64_t sum = int64_t(geneScoreInGame) + amount;
  geneScoreInGame = static_cast<int32_t>(std::clamp<int64_t>(
      sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

std::string ScoreHandler::GetMissionDescription(bool isName) const {
  const LevelRequirementSheet* level = TableRows<LevelRequirementSheet>::Find(LevelToPlay());
  if (!level) return "";
  const ObjectiveSheet* objective = TableRows<ObjectiveSheet>::Find(level->idMisison);
  if (!objective) return "";
  std::string text = isName ? objective->name : objective->description;
  // The number is the copy held for the run, while the text is looked up for the current level, so
  // the two match once ResetData has run for that level.
  const std::string count = std::to_string(MissionRequireValue);
  for (size_t at = text.find("XX"); at != std::string::npos; at = text.find("XX", at)) {
    text.replace(at, 2, count);
    // Continues behind the inserted number, so replaced text is not searched again.
    at += count.size();
  }
  return text;
}

// --- rewards ---

void ScoreHandler::AddOnceTimeBrainReward(int16_t idLevel, int16_t statusClaim) {
  const LevelRewardSheet* row = TableRows<LevelRewardSheet>::Find(idLevel);
  if (!row) return;
  switch (statusClaim) {
    case 1:
      Add(0, row->easyBrain);
      break;
    case 2:
      Add(0, row->normalBrain);
      break;
    case 3:
      Add(0, row->hardBrain);
      break;
    default:
      // Leaves before the save, as no counter has changed.
      return;
  }
  SaveCurrency();
}

void ScoreHandler::AddOnceTimeGeneReward(int16_t idLevel, int16_t statusClaim) {
  if (const LevelRewardSheet* row = TableRows<LevelRewardSheet>::Find(idLevel)) {
    const int16_t amount = statusClaim == 1   ? row->easyGene
                           : statusClaim == 2 ? row->normalGene
                           : statusClaim == 3 ? row->hardGene
                                              : 0;
    // Index 0 holds brains, so a geneType of 0 must not pass or the genes would be credited as
    // brains.
    if (row->geneType >= 1 && row->geneType <= 5) Add(static_cast<size_t>(row->geneType), amount);
  }
  SaveCurrency();
}

// Relies on brainScoreInGame keeping its value after it was banked: 40 brains banked once become
// 80 in all. ResetData zeroes it, so this has to be called before the next reset.
void ScoreHandler::DoubleScoreByWatchAds() { AddBrainsTotal(brainScoreInGame); }

std::array<int16_t, 3> ScoreHandler::GenerateGift() {
  const int brains = engine::Random::Range(100, 150);
  const int amount = engine::Random::Range(1, 3);
  const int kind = engine::Random::Range(1, 5);
  // Both calls below save the wallet on their own; the batch joins them so that the brains are not
  // stored without the genes.
  PlayerPrefs::Batch batch;
  AddBrainsTotal(brains);
  AddGenesTotal(static_cast<CurrencyIndex>(kind), static_cast<int16_t>(amount));
  batch.Commit();
  return {static_cast<int16_t>(brains), static_cast<int16_t>(amount), static_cast<int16_t>(kind)};
}

// --- shop signs ---

bool ScoreHandler::IsSkinBuyAble() const {
  const SkinHandler* skins = SkinHandler::Instance();
  if (!skins) return false;
  // Tells "no unbought skin with a row" apart from a lowest price of 0. Comparing the cheapest
  // skin is enough: with 150 brains and prices 300 and 120 the answer is true.
  bool any = false;
  int lowest = 0;
  for (const SkinStatus& status : skins->skinStatusList) {
    if (status.isBought) continue;
    // The list is in skin-table order, so this is the row at the record's position; the
    // record's own id is used so that a reordered stored list prices the right skin.
    const SkinListSheet* row = TableRows<SkinListSheet>::Find(status.idItem);
    if (!row) continue;
    if (!any || row->cost < lowest) lowest = row->cost;
    any = true;
  }
  return any && currencyArr[0] >= lowest;
}

bool ScoreHandler::IsUpgradeBuyable() const {
  const UpgradeLevelHandler* upgrades = UpgradeLevelHandler::Instance();
  if (!upgrades) return false;
  for (int16_t i = 0; i < static_cast<int16_t>(UpgradeLevelHandler::STAT_COUNT); ++i) {
    const int16_t level = upgrades->levelUpgradeArr[i];
    const int16_t brainPrice = UpgradeLevelHandler::GetBrainCost(i, level);
    // Has to be skipped before any comparison, since a price of -1 would look affordable even with
    // 0 brains.
    if (brainPrice == -1) continue;  // at its maximum
    // At a mutate level only genes of the stat's own kind count, however many brains the wallet
    // holds. The first affordable stat ends the search.
    if (CheckMutateLevel::IsMutateLevel(level)) {
      const CurrencyIndex kind = UpgradeLevelHandler::GeneKindOf(i);
      if (currencyArr[static_cast<size_t>(kind)] >=
          CheckMutateLevel::GetMutateLevelCost(level, kind)) {
        return true;
      }
    } else if (currencyArr[0] >= brainPrice) {
      return true;
    }
  }
  return false;
}
