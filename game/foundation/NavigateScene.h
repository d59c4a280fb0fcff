#pragma once
// The one component that loads scenes. Lives in the loading scene, keeps itself across every
// load (the first navigator stays, later ones destroy themselves) and is reached through
// NavigateScene::Instance().
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/foundation/SpecialLoadStartScene.h"

namespace engine {
class Animator;
}

class NavigateScene : public engine::Behaviour {
 public:
  static inline const std::string START_SCENE = "Start Scene";
  static inline const std::string GAME_LEVEL_1_SCENE = "Level 1";
  static inline const std::string GAME_LEVEL_2_SCENE = "Level 2";
  static inline const std::string END_GAME_SCENE = "End Game Scene";

  // The live navigator, or null when no loading scene has created one (or it is gone).
  static NavigateScene* Instance() { return instance_.get(); }

  // Set by the loading scene's builder. The overlay is shown only during a level transition;
  // its animation takes the triggers "Start", "Loading" and "End".
  engine::Ref<engine::Animator> transitionAnimation;
  engine::Ref<engine::GameObject> transitionOverlay;

  // What the start menu opens when it starts; kept until the next LoadStartMenu.
  SpecialLoadStartScene StartLoadOption = SpecialLoadStartScene::NormalLoad;

  // Stores the option, then loads "Start Scene" after `optionalTimeDelay` seconds of game time.
  // A delay of 0 (or less) continues at the next frame, also at time scale 0.
  void LoadStartMenu(SpecialLoadStartScene loadOption, float optionalTimeDelay);
  // Ids 0..9 load "Level 1", 10..19 "Level 2", behind the transition; any other id does nothing.
  // A call while a level transition is still running is ignored (a double tap loads once).
  void LoadGameLevel(int16_t level);
  // Loads "End Game Scene" at once, without transition or delay.
  void LoadGameOver();
  void QuitGame();

  bool IsTransitionRunning() const { return transitionRunning_; }

 protected:
  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine LoadSceneWithTransitionIE(std::string sceneName);
  engine::Routine LoadStartMenuIE(float delay);
  void FireTrigger(const char* trigger);
  void ShowOverlay(bool shown);

  static inline engine::Ref<NavigateScene> instance_;
  bool transitionRunning_ = false;
};
