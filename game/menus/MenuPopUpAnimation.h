#pragma once
// The open/close state machine of the menu pop-ups and windows, on real time: "Open" plays when
// the object is switched on, the trigger "Close" plays "Close", whose last frame tells every
// ClosingAnimationListener on the animator's object. The decoration's machine takes "Open" and
// "Close" and only changes its look.
#include <memory>

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
}  // namespace engine

class MenuPopUpAnimation {
 public:
  MenuPopUpAnimation() = delete;
  static constexpr float OPEN_SECONDS = 0.2f;
  static constexpr float CLOSE_SECONDS = 0.2f;
  static std::shared_ptr<const engine::AnimatorController> MakeController();
  static std::shared_ptr<const engine::AnimatorController> MakeDecorationController();
  // An animator playing MakeController() on `go`, on real time.
  static engine::Animator* AddTo(engine::GameObject* go);
};
