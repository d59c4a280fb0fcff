#include "game/foundation/NavigateScene.h"

#include "engine/anim/Animator.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

void NavigateScene::Awake() {
  if (instance_ && instance_.get() != this) {
    // A second loading scene (or another navigator) leaves the first one in charge.
    SetEnabled(false);
    engine::Object::Destroy(gameObject());
    return;
  }
  instance_ = this;
  engine::Object::DontDestroyOnLoad(gameObject());
}

void NavigateScene::OnDisable() {
  // Deactivation stops the routines; a later level load must not be refused forever.
  transitionRunning_ = false;
}

void NavigateScene::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

void NavigateScene::LoadStartMenu(SpecialLoadStartScene loadOption, float optionalTimeDelay) {
  StartLoadOption = loadOption;
  StartRoutine(LoadStartMenuIE(optionalTimeDelay));
}

void NavigateScene::LoadGameLevel(int16_t level) {
  // Read as unsigned, so negative ids fall outside both maps.
  const uint16_t id = static_cast<uint16_t>(level);
  const std::string* scene = nullptr;
  if (id <= 9)
    scene = &GAME_LEVEL_1_SCENE;
  else if (id <= 19)
    scene = &GAME_LEVEL_2_SCENE;
  if (!scene) return;
  if (transitionRunning_) {
    engine::Debug::LogWarning("LoadGameLevel(" + std::to_string(level) +
                              ") ignored: a level transition is already running");
    return;
  }
  StartRoutine(LoadSceneWithTransitionIE(*scene));
}

void NavigateScene::LoadGameOver() { engine::SceneManager::LoadSceneAsync(END_GAME_SCENE); }

void NavigateScene::QuitGame() { engine::Application::Quit(); }

engine::Routine NavigateScene::LoadSceneWithTransitionIE(std::string sceneName) {
  transitionRunning_ = true;
  ShowOverlay(true);
  FireTrigger("Start");
  co_await engine::WaitSeconds{1.0f};

  FireTrigger("Loading");
  auto load = engine::SceneManager::LoadSceneAsync(sceneName);
  if (!load) {
    // Nothing will come to restart the clock: leave the player where he is, not frozen.
    FireTrigger("End");
    ShowOverlay(false);
    transitionRunning_ = false;
    co_return;
  }
  load->allowSceneActivation = true;
  engine::Time::timeScale = 0.0f;
  // Game time stands still until the new level's controller sets the time scale back to 1 when
  // it starts; this wait ends one second after that.
  co_await engine::WaitSeconds{1.0f};

  engine::Time::timeScale = 1.0f;
  FireTrigger("End");
  co_await engine::WaitSeconds{1.0f};

  ShowOverlay(false);
  transitionRunning_ = false;
}

engine::Routine NavigateScene::LoadStartMenuIE(float delay) {
  auto load = engine::SceneManager::LoadSceneAsync(START_SCENE);
  if (!load) co_return;
  load->allowSceneActivation = false;
  // A frame wait, not a zero-second one: the pause pop-up calls this with game time stopped.
  if (delay > 0.0f)
    co_await engine::WaitSeconds{delay};
  else
    co_await engine::NextFrame{};
  load->allowSceneActivation = true;
}

void NavigateScene::FireTrigger(const char* trigger) {
  if (transitionAnimation) transitionAnimation->SetTrigger(trigger);
}

void NavigateScene::ShowOverlay(bool shown) {
  if (transitionOverlay) transitionOverlay->SetActive(shown);
}
