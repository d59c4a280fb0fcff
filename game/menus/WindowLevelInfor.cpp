/*
 * Fills the level window in two passes. SetUp writes the base rewards and the locks from the
 * level's claimed status, preselects a difficulty and hands it to OnSelectDifficulty, which writes
 * the mission and rewards for that choice and raises the selection event. Both passes look their
 * table rows up again by levelToPlay, so OnSelectDifficulty can also be called alone once the
 * level is set. The play click passes the same levelToPlay on to the data handler and the scene
 * loader.
 */
#include "game/menus/WindowLevelInfor.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/data/LevelRequirementSheet.h"
#include "game/data/LevelRewardSheet.h"
#include "game/data/ObjectiveSheet.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/ClaimedStatusIndex.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/LevelSelectRewardInforUI.h"
#include "game/menus/SelectLevelDifficulty.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/LevelHandler.h"

namespace {

// A level shown without its table rows (a short table) reads as zeros, without an error per
// frame from the lookups.
LevelRewardSheet RewardRow(int16_t id) {
  const auto& d = LevelRewardSheet::GetDictionary();
  auto it = d.find(id);
  // Returned by value, because the zero row for a missing id is a temporary and a reference to it
  // would dangle.
  return it != d.end() ? *it->second : LevelRewardSheet{};
}

LevelRequirementSheet RequirementRow(int16_t id) {
  const auto& d = LevelRequirementSheet::GetDictionary();
  auto it = d.find(id);
  return it != d.end() ? *it->second : LevelRequirementSheet{};
}

// Replaces each occurrence of `from`, which must not be empty: an empty pattern matches at every
// position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search goes on behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
  return text;
}

void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (t) t->text = s;
}

}  // namespace

void WindowLevelInfor::OnEnable() { engine::AudioManager::Play(AudioKey::AUDIO_KEY_POPUP); }

// The level is stored before SetUp runs, since SetUp and OnSelectDifficulty take no level and read
// the field.
void WindowLevelInfor::SetUpLevelInforToShow(int16_t level) {
  levelToPlay = level;
  SetUp();
}

void WindowLevelInfor::SetUp() {
  SetText(tittleLevel, "Level " + std::to_string(levelToPlay + 1));
  const LevelRewardSheet reward = RewardRow(levelToPlay);
  SetText(easyBaseRewardTMP, std::to_string(reward.baseBrainRewardEasy));
  SetText(normalBaseRewardTMP, std::to_string(reward.baseBrainRewardNormal));
  SetText(hardBaseRewardTMP, std::to_string(reward.baseBrainRewardHard));
  // These easy amounts last only if the status below is unknown; otherwise OnSelectDifficulty
  // replaces them before SetUp returns.
  if (rewardInforUI)
    rewardInforUI->SetUpShowRewardInfor(reward.easyBrain, reward.easyGene, reward.geneType);

  const LevelHandler* levels = LevelHandler::Instance();
  // Without a level handler the level counts as unclaimed, which leaves only the easy button open.
  const ClaimedStatusIndex state =
      levels ? levels->GetLevelStatus(levelToPlay) : ClaimedStatusIndex::UnClaimed;
  // What one claimed status means for the window: the lock of each button and the difficulty
  // selected at first.
  struct Row {
    bool easyLock, normalLock, hardLock;
    DifficultyIndex selected;
  };
  Row row{};
  // The preselected difficulty is the next one to claim. For EasyClaimed, easy and normal are
  // open, hard stays locked and Normal is selected; after HardClaimed all three are open and the
  // choice goes back to Easy.
  switch (state) {
    case ClaimedStatusIndex::UnClaimed:
      row = {false, true, true, DifficultyIndex::Easy};
      break;
    case ClaimedStatusIndex::EasyClaimed:
      row = {false, false, true, DifficultyIndex::Normal};
      break;
    case ClaimedStatusIndex::NormalClaimed:
      row = {false, false, false, DifficultyIndex::Hard};
      break;
    case ClaimedStatusIndex::HardClaimed:
      row = {false, false, false, DifficultyIndex::Easy};
      break;
    // An unknown status leaves the buttons and the mission text as they were and raises no
    // selection event.
    default:
      return;
  }
  if (easyBtn) easyBtn->SetUpToShow(row.easyLock, row.selected == DifficultyIndex::Easy);
  if (normalBtn) normalBtn->SetUpToShow(row.normalLock, row.selected == DifficultyIndex::Normal);
  if (hardBtn) hardBtn->SetUpToShow(row.hardLock, row.selected == DifficultyIndex::Hard);
  OnSelectDifficulty(row.selected);
  // Has to follow OnSelectDifficulty, which writes the mission into the same text and would
  // overwrite this one. Selecting a difficulty afterwards brings the normal mission back.
  if (state == ClaimedStatusIndex::HardClaimed) SetText(missionDescription, DOMINATED_TEXT);
}

void WindowLevelInfor::OnSelectDifficulty(DifficultyIndex mode) {
  // The order must match the numbers of DifficultyIndex, because the mode's value is used as the
  // index here.
  SelectLevelDifficulty* buttons[] = {easyBtn.get(), normalBtn.get(), hardBtn.get()};
  const int m = static_cast<int>(mode);
  // A mode outside 0 to 2 changes no button, and the requirement and rewards below stay 0.
  if (m >= 0 && m <= 2)
    for (int i = 0; i < 3; ++i)
      if (buttons[i]) {
        if (i == m)
          buttons[i]->ToSelectedMode();
        else
          buttons[i]->ToUnselectedMode();
      }

  const LevelRequirementSheet req = RequirementRow(levelToPlay);
  const LevelRewardSheet reward = RewardRow(levelToPlay);
  int required = 0, brains = 0, genes = 0;
  switch (mode) {
    case DifficultyIndex::Easy:
      required = req.easyRequire;
      brains = reward.easyBrain;
      genes = reward.easyGene;
      break;
    case DifficultyIndex::Normal:
      required = req.normalRequire;
      brains = reward.normalBrain;
      genes = reward.normalGene;
      break;
    case DifficultyIndex::Hard:
      required = req.hardRequire;
      brains = reward.hardBrain;
      genes = reward.hardGene;
      break;
    default:
      break;
  }
  SetText(tittleLevel, "Level " + std::to_string(levelToPlay + 1));
  std::string mission;
  const auto& objectives = ObjectiveSheet::GetDictionary();
  // An objective id without a row leaves the mission empty instead of failing.
  if (auto it = objectives.find(req.idMisison); it != objectives.end()) mission = it->second->name;
  // "XX" in the objective's name stands for the required amount: with required = 30, each "XX" is
  // shown as "30".
  SetText(missionDescription, ReplaceAll(mission, "XX", std::to_string(required)));
  const LevelHandler* levels = LevelHandler::Instance();
  const auto state = static_cast<int16_t>(levels ? levels->GetLevelStatus(levelToPlay)
                                                 : ClaimedStatusIndex::UnClaimed);
  if (rewardInforUI) {
    rewardInforUI->SetUpShowRewardInfor(brains, genes, reward.geneType);
    // Compares the difficulty's number with the status number, so the numeric order of both enums
    // matters here.
    rewardInforUI->ChangeColorIfUnclaimed(static_cast<int16_t>(m) < state);
  }
  // Raised last, when the window already shows the new choice. SetUp gets here too, so listeners
  // also hear of the preselected difficulty.
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnLevelDifficultySelected.HasListeners())
    hub->OnLevelDifficultySelected.Raise(levelToPlay, mode);
}

// The order matters: the level is stored first, then listeners reset their data, and the scene
// loads last, so listeners of the reset can already read the chosen level.
void WindowLevelInfor::OnClickGoInGameScene() {
  DataInGameHandler* data = DataInGameHandler::Instance();
  if (data) data->SetIDLevelToPlay(levelToPlay);
  if (ObserverListener* hub = ObserverListener::Instance();
      hub && hub->OnResetDataToGoInGame.HasListeners())
    hub->OnResetDataToGoInGame.Raise();
  // The id is read back from the handler after the reset event, so the scene gets the level the
  // handler holds by then; levelToPlay serves only when there is no handler.
  if (NavigateScene* nav = NavigateScene::Instance())
    nav->LoadGameLevel(data ? data->IdLevelToPlay : levelToPlay);
}

void WindowLevelInfor::OnClickCloseWindow() {
  // Without an active animator no closing animation would run to its end, so the window is
  // switched off directly.
  if (transitionAnimation && transitionAnimation->isActiveAndEnabled())
    transitionAnimation->SetTrigger("Close");
  else
    DisableObject(false);
}

// The flag works in reverse of the name: false switches the window off and true does nothing.
void WindowLevelInfor::DisableObject(bool keepShown) {
  if (!keepShown) gameObject()->SetActive(false);
}
