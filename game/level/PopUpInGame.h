#pragma once
// Base of the in-level pop-ups: game time stands still while one is shown. With several shown
// at once (the pause pop-up over the time-out pop-up), time runs again only when the last one
// is hidden, so closing one never wakes the level under another.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class AnimatorController;
}

class PopUpInGame : public engine::Behaviour {
 public:
  // Bound to the last frame of the closing animation: hides the pop-up's own object.
  void DisableThisObject();

  // In-level pop-ups shown right now.
  static int ShownCount() { return shownCount_; }

  // The pop-ups' open/close state machine, on real time: "Open" (OPEN_SECONDS) by default,
  // then "Shown"; the trigger "Close" plays "Close" (CLOSE_SECONDS), whose last frame calls
  // DisableThisObject of the PopUpInGame on the animator's object.
  static constexpr float OPEN_SECONDS = 0.25f;
  static constexpr float CLOSE_SECONDS = 0.25f;
  static std::shared_ptr<const engine::AnimatorController> MakeController();

 protected:
  // Shown: time scale 0.
  void OnEnable() override;
  // Hidden or destroyed with its scene: time scale 1 once no other pop-up is shown.
  void OnDisable() override;

 private:
  static void HookReset();
  bool holdsTime_ = false;
  static inline int shownCount_ = 0;
};
