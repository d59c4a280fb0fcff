#include "game/level/LevelLaunch.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/ProgressManagers.h"

bool LevelLaunch::CanPlay(int16_t level) {
  if (level < 0 || level > 19) {
    engine::Debug::LogError("LevelLaunch: level " + std::to_string(level) +
                            " is outside 0 to 19; nothing is loaded");
    return false;
  }
  if (!NavigateScene::Instance()) {
    engine::Debug::LogError("LevelLaunch: no NavigateScene (is the loading scene loaded?)");
    return false;
  }
  return true;
}

bool LevelLaunch::PlayLevel(int16_t level, DifficultyIndex difficulty) {
  if (!CanPlay(level)) return false;
  NavigateScene* nav = NavigateScene::Instance();
  ObserverListener* hub = ObserverListener::Instance();
  if (hub && hub->OnLevelDifficultySelected.HasListeners())
    hub->OnLevelDifficultySelected.Raise(level, difficulty);
  if (DataInGameHandler* data = DataInGameHandler::Instance()) data->SetIDLevelToPlay(level);
  if (hub && hub->OnResetDataToGoInGame.HasListeners()) hub->OnResetDataToGoInGame.Raise();
  nav->LoadGameLevel(level);
  return true;
}

LevelLaunch* LevelLaunch::Request(int16_t level, DifficultyIndex difficulty) {
  engine::GameObject* go = engine::GameObject::Create("LevelLaunch");
  engine::Object::DontDestroyOnLoad(go);
  auto* launch = go->AddComponent<LevelLaunch>();
  launch->level = level;
  launch->difficulty = difficulty;
  return launch;
}

void LevelLaunch::Start() { StartRoutine(LaunchIE()); }

engine::Routine LevelLaunch::LaunchIE() {
  // Start ran in the loading scene's first frame, beside the managers' start-ups; one frame
  // later they have all started (the score handler listens for the reset).
  co_await engine::NextFrame{};
  CreateProgressManagers();  // creates nothing when the loading scene made them
  co_await engine::NextFrame{};
  // The loading screen has queued the start menu; left in place it would hold back the level's
  // load behind it while the transition stops game time, and nothing would ever load.
  if (CanPlay(level)) {
    engine::SceneManager::CancelLoads();
    PlayLevel(level, difficulty);
  }  // else the loading screen's hand-over goes on: the player lands in the start menu
  engine::Object::Destroy(gameObject());
}
