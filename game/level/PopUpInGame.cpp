/*
 * Keeps one static count of the shown pop-ups and stops game time while it is above zero.
 */
#include "game/level/PopUpInGame.h"

#include <functional>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/level/PopUpScaleFSM.h"

void PopUpInGame::HookReset() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  engine::Runtime::Get().onReset.Subscribe(std::function<void()>([] { shownCount_ = 0; }));
}

void PopUpInGame::OnEnable() {
  HookReset();
  // The flag makes each pop-up count once. With two open the count is 2; hiding one leaves 1 and
  // time stays stopped, and hiding the other gives 0 and sets the scale back to 1.
  if (!holdsTime_) {
    holdsTime_ = true;
    ++shownCount_;
  }
  engine::Time::timeScale = 0.0f;
}

void PopUpInGame::OnDisable() {
  if (!holdsTime_) return;
  holdsTime_ = false;
  if (shownCount_ > 0) --shownCount_;
  if (shownCount_ == 0) engine::Time::timeScale = 1.0f;
}

void PopUpInGame::DisableThisObject() { gameObject()->SetActive(false); }

std::shared_ptr<const engine::AnimatorController> PopUpInGame::MakeController() {
  auto c = PopUpScaleFSM::MakeOpenCloseController("PopUpInGame", OPEN_SECONDS, CLOSE_SECONDS);
  c->AddEvent("Close", 1.0f, [](engine::Animator& animator) {
    if (auto* popUp = animator.GetComponent<PopUpInGame>()) popUp->DisableThisObject();
  });
  return c;
}
