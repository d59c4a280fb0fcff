#include "game/foundation/LoadingSceneBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "game/foundation/NavigateScene.h"

std::shared_ptr<const engine::AnimatorController> MakeTransitionController() {
  auto c = std::make_shared<engine::AnimatorController>("Transition");
  c->AddTrigger("Start");
  c->AddTrigger("Loading");
  c->AddTrigger("End");
  c->AddState("Hidden", 0.0f);
  c->AddState("Start", 1.0f);
  c->AddState("Loading", 1.0f, true);
  c->AddState("End", 1.0f);
  // From any state, so a transition that skips "Loading" (a failed load) still ends cleanly.
  c->AddAnyStateTransition("Start").WhenTrigger("Start");
  c->AddAnyStateTransition("Loading").WhenTrigger("Loading");
  c->AddAnyStateTransition("End").WhenTrigger("End");
  c->AddTransition("End", "Hidden").WithExitTime(1.0f);
  return c;
}

NavigateScene* BuildNavigateScene() {
  engine::GameObject* root = engine::GameObject::Create("NavigateScene");
  engine::GameObject* overlay = engine::GameObject::Create("transitionOverlay", root->transform());
  overlay->SetActive(false);
  auto* animator = overlay->AddComponent<engine::Animator>(MakeTransitionController());
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;

  auto* nav = root->AddComponent<NavigateScene>();
  nav->transitionOverlay = overlay;
  nav->transitionAnimation = animator;
  return nav;
}

void BuildLoadingScene() { BuildNavigateScene(); }
