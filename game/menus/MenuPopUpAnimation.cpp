/*
 * Builds the state machines of the menu pop-ups and their decoration, and attaches the pop-up one
 * to an object. Each controller is made on the first request and then shared by its animators, so
 * nothing belonging to one object may be stored in it. The closing event therefore finds its
 * listeners through the animator passed to it.
 */
#include "game/menus/MenuPopUpAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/level/PopUpScaleFSM.h"
#include "game/menus/ClosingAnimationListener.h"

std::shared_ptr<const engine::AnimatorController> MenuPopUpAnimation::MakeController() {
  static std::shared_ptr<const engine::AnimatorController> shared = [] {
    auto c = PopUpScaleFSM::MakeOpenCloseController("MenuPopUp", OPEN_SECONDS, CLOSE_SECONDS);
    c->AddEvent("Close", 1.0f, [](engine::Animator& animator) {
      // The listener interface is not a component type, so all components are fetched and the cast
      // picks those that implement it.
      for (auto* l : animator.gameObject()->GetComponents<engine::Component>())
        if (auto* listener = dynamic_cast<ClosingAnimationListener*>(l))
          listener->OnClosingAnimationEnd();
    });
    return c;
  }();
  return shared;
}

std::shared_ptr<const engine::AnimatorController> MenuPopUpAnimation::MakeDecorationController() {
  static std::shared_ptr<const engine::AnimatorController> shared = [] {
    auto c = std::make_shared<engine::AnimatorController>("MenuDecoration");
    c->AddTrigger("Open");
    c->AddTrigger("Close");
    c->AddState("Shown", 0.0f);
    c->AddState("Hidden", 0.0f);
    // The triggers are named from the pop-up's side: opening one hides the decoration, closing it
    // brings the decoration back.
    c->AddTransition("Shown", "Hidden").WhenTrigger("Open");
    c->AddTransition("Hidden", "Shown").WhenTrigger("Close");
    return c;
  }();
  return shared;
}

engine::Animator* MenuPopUpAnimation::AddTo(engine::GameObject* go) {
  auto* animator = go->AddComponent<engine::Animator>(MakeController());
  // On scaled time a paused game would freeze the closing clip, and its end event would not switch
  // the pop-up off.
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;
  return animator;
}
