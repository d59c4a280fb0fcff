/*
 * Keeps one claim state per level and pays each difficulty's once-time reward as the state climbs
 * one step at a time. Loading sizes the list to the level table and repairs what it cannot read;
 * the queries then find a level's state by its position in the list. ClaimOnceTimeReward raises
 * the state, and ScoreHandler adds the brains and genes to the wallet. Both writes share one
 * PlayerPrefs batch, so list and wallet stay in step. Before loading the list is empty, so lookups
 * find no record and claims are refused.
 */
#include "game/progress/LevelHandler.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/data/LevelRewardSheet.h"
#include "game/data/ResourceHandler.h"
#include "game/foundation/StorageKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/ScoreHandler.h"
#include "game/progress/TableRows.h"

using engine::PlayerPrefs;

namespace {

// Accepts 0 (nothing claimed) to 3 (Hard claimed). Stored states pass through here on loading,
// which is what lets GetLevelStatus cast the number straight to the enum; a stored 4 or -1 counts
// as unreadable.
bool ValidState(int16_t state) {
  return state >= static_cast<int16_t>(ClaimedStatusIndex::UnClaimed) &&
         state <= static_cast<int16_t>(ClaimedStatusIndex::HardClaimed);
}

}  // namespace

void LevelHandler::Start() {
  if (!loaded) GetSavedMission();
}

void LevelHandler::GetSavedMission() {
  ResourceHandler::Instance();  // the level table must be there before the list is sized
  // Set before either path below, so Start and EnsureLoaded run the load once between them,
  // whichever comes first, also when no list was stored.
  loaded = true;
  if (!PlayerPrefs::HasKey(StorageKey::KEY_STORE_MISSION_LIST)) {
    GenerateMissions();
    return;
  }
  const std::string text = PlayerPrefs::GetString(StorageKey::KEY_STORE_MISSION_LIST, "");
  const JsonHelper::Parsed<LevelObject> parsed = JsonHelper::Read<LevelObject>(text);
  // 0 when no table rows are available. The trimming and filling below then leave the stored list
  // at its own length instead of emptying it.
  const size_t levels = static_cast<size_t>(TableRows<LevelRequirementSheet>::Count());

  levelArrData.clear();
  bool repaired = !parsed.IsComplete();
  size_t kept = 0;
  for (size_t k = 0; k < parsed.items.size(); ++k) {
    const auto& item = parsed.items[k];
    // Position k is level k; a record whose state is readable keeps it, even when its id
    // was damaged.
    if (item && ValidState(item->claimedState)) {
      if (item->id != static_cast<int16_t>(k)) repaired = true;
      levelArrData.emplace_back(static_cast<int16_t>(k), item->claimedState);
      ++kept;
    } else {
      repaired = true;
      // The unreadable record still takes up its position. Skipping it would shift later records
      // down and give their claims to the wrong levels.
      levelArrData.emplace_back(static_cast<int16_t>(k), 0);
    }
  }
  // Records past a loaded table belong to no level: they are dropped (a list of a million
  // records would be kept and rewritten on every start). Without a table nothing is checked.
  if (levels > 0 && levelArrData.size() > levels) {
    repaired = true;
    levelArrData.resize(levels);
    // Records just cut off may have been counted as kept; the cap stops the warning from reporting
    // more records than there are levels.
    kept = std::min(kept, levels);
  }
  // Covers a list saved when the table had fewer rows. With 3 records and 5 levels, levels 3 and 4
  // are appended unclaimed.
  for (size_t k = levelArrData.size(); k < levels; ++k) {
    repaired = true;
    levelArrData.emplace_back(static_cast<int16_t>(k), 0);
  }
  if (repaired) {
    // Picks the most specific cause: the parser's own error first, then a length mismatch such as
    // "3 records for 5 levels", and last a bad id or state inside a list of the right length.
    const std::string reason = !parsed.error.empty() ? parsed.error
                               : parsed.items.size() != levels && levels > 0
                                   ? std::to_string(parsed.items.size()) + " records for " +
                                         std::to_string(levels) + " levels"
                                   : std::string("a record with a wrong id or state");
    engine::Debug::LogWarning(
        "Stored \"" + std::string(StorageKey::KEY_STORE_MISSION_LIST) + "\" is damaged (" + reason +
        "): kept " + std::to_string(kept) +
        " records, the others start unclaimed. It held: " + engine::JsonText::Quote(text));
    // Without this write the same repair and warning would come back on every start.
    SaveMissionList();
  }
}

void LevelHandler::GenerateMissions() {
  levelArrData.clear();
  const int16_t count = TableRows<LevelRequirementSheet>::Count();
  for (int16_t k = 0; k < count; ++k) {
    const LevelRequirementSheet* row = TableRows<LevelRequirementSheet>::Find(k);
    // The id comes from the row, or from the position when the row is not found, so each index
    // gets a record and the positions stay aligned with the levels.
    levelArrData.emplace_back(row ? row->idLevel : k, 0);
  }
  SaveMissionList();
}

void LevelHandler::SaveMissionList() const {
  PlayerPrefs::SetString(StorageKey::KEY_STORE_MISSION_LIST,
                         JsonHelper::ToJson(levelArrData, true));
}

int16_t LevelHandler::GetPlayingLevelID() const {
  size_t n = levelArrData.size();
  const size_t levels = static_cast<size_t>(TableRows<LevelRequirementSheet>::Count());
  if (levels > 0 && levels < n) n = levels;  // never offer a level the table does not have
  if (n == 0) return 0;
  // Two unclaimed levels in a row mark where the player's progress ends. States 3, 1, 0, 0 return
  // the id at position 2. In 1, 0, 2, 0, 0 the single gap at position 1 is passed over and
  // position 3 is returned. When no such pair exists, as in 1, 1, 0, the last level is the answer.
  for (size_t k = 0; k + 1 < n; ++k) {
    if (levelArrData[k].claimedState == 0 && levelArrData[k + 1].claimedState == 0) {
      return levelArrData[k].id;
    }
  }
  return levelArrData[n - 1].id;
}

int16_t LevelHandler::GetActiveMissionID() const {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  // A missing data handler gives the same -1 as a level without a row, so callers need to handle
  // just one "no mission" value.
  if (!data) return -1;
  const LevelRequirementSheet* row = TableRows<LevelRequirementSheet>::Find(data->IdLevelToPlay);
  return row ? row->idMisison : -1;
}

// Bounds check shared by the read-only queries. The negative test comes first because a negative
// id cast to size_t would turn into a huge index. The pointer refers into levelArrData and is not
// valid after the list is resized or rebuilt.
const LevelObject* LevelHandler::Record(int16_t idLevel) const {
  if (idLevel < 0 || static_cast<size_t>(idLevel) >= levelArrData.size()) return nullptr;
  return &levelArrData[static_cast<size_t>(idLevel)];
}

ClaimedStatusIndex LevelHandler::GetLevelStatus(int16_t idLevel) const {
  const LevelObject* record = Record(idLevel);
  return record ? static_cast<ClaimedStatusIndex>(record->claimedState)
                : ClaimedStatusIndex::UnClaimed;
}

bool LevelHandler::CanIClaimOnceTimeReward(int16_t idLevel, DifficultyIndex difficulty,
                                           int16_t claimedValue) const {
  const LevelObject* record = Record(idLevel);
  // A difficulty's number equals the state that must come before it. State 1 (Easy paid) makes
  // Normal (1) due, while Easy (0) is already paid and Hard (2) is still locked.
  if (!record || record->claimedState != static_cast<int16_t>(difficulty)) return false;
  const LevelRequirementSheet* row = TableRows<LevelRequirementSheet>::Find(idLevel);
  if (!row) return false;
  switch (difficulty) {
    case DifficultyIndex::Easy:
      return claimedValue >= row->easyRequire;
    case DifficultyIndex::Normal:
      return claimedValue >= row->normalRequire;
    case DifficultyIndex::Hard:
      return claimedValue >= row->hardRequire;
  }
  return false;
}

bool LevelHandler::IsLevelCleared(int16_t idLevel, DifficultyIndex difficulty) const {
  const LevelObject* record = Record(idLevel);
  // This is an equality, not "at least": state 2 answers true for Normal and false for Easy,
  // although Easy was paid on the way there.
  return record && static_cast<int>(difficulty) + 1 == record->claimedState;
}

void LevelHandler::ClaimOnceTimeReward(int16_t idLevel, DifficultyIndex difficulty) {
  // The state to be reached, also passed on as the reward selector. Normal (1) gives 2, so the
  // record must hold 1 now.
  const int state = static_cast<int>(difficulty) + 1;
  // The range tests have to stay in front, since the third test indexes the list. The last one
  // refuses a difficulty past Hard, which would lead to state 4.
  if (idLevel < 0 || static_cast<size_t>(idLevel) >= levelArrData.size() ||
      levelArrData[static_cast<size_t>(idLevel)].claimedState != state - 1 ||
      !ValidState(static_cast<int16_t>(state))) {
    engine::Debug::LogWarning("LevelHandler: once-time reward of level " + std::to_string(idLevel) +
                              " at difficulty " + std::to_string(static_cast<int>(difficulty)) +
                              " is not due; nothing claimed or paid");
    return;
  }
  ScoreHandler* score = ScoreHandler::Instance();
  // The state and the reward land together: a crash can neither pay twice nor lose the pay.
  PlayerPrefs::Batch batch;
  levelArrData[static_cast<size_t>(idLevel)].claimedState = static_cast<int16_t>(state);
  SaveMissionList();
  if (score) {
    score->AddOnceTimeBrainReward(idLevel, static_cast<int16_t>(state));
    score->AddOnceTimeGeneReward(idLevel, static_cast<int16_t>(state));
  }
  batch.Commit();
}

CurrencyIndex LevelHandler::ClaimNormalVictoryReward(int geneCounts) {
  ScoreHandler* score = ScoreHandler::Instance();
  // Brain tells the caller that nothing was paid: the random draw returns gene kinds only.
  if (!score) return CurrencyIndex::Brain;
  PlayerPrefs::Batch batch;
  // Banks brainScoreInGame as it stands, so SetBrainScoreInGame has to run before this call.
  score->AddBrainsTotal();
  const CurrencyIndex kind = score->AddRandomGenesTotal(geneCounts);
  batch.Commit();
  return kind;
}

std::optional<std::pair<int16_t, int16_t>> LevelHandler::GetLevelOnceTimeRewardValue(
    int16_t idLevel, ClaimedStatusIndex claimStatus) const {
  // Looks up amounts without paying or checking whether they are due. ScoreHandler picks from the
  // same columns when it pays, so a change to the mapping here has to be made there too.
  const LevelRewardSheet* row = TableRows<LevelRewardSheet>::Find(idLevel);
  if (!row) return std::nullopt;
  switch (claimStatus) {
    case ClaimedStatusIndex::EasyClaimed:
      return std::make_pair(row->easyBrain, row->easyGene);
    case ClaimedStatusIndex::NormalClaimed:
      return std::make_pair(row->normalBrain, row->normalGene);
    case ClaimedStatusIndex::HardClaimed:
      return std::make_pair(row->hardBrain, row->hardGene);
    default:
      return std::nullopt;
  }
}
