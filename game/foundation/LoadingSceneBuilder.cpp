/*
 * Assembles the loading scene in code from two separate object trees: the navigator with its black
 * overlay, and the screen with its title and bar. MakeTransitionController supplies the state
 * machine that the overlay's animator runs, and BuildNavigateScene wires overlay and animator into
 * the navigator. The two trees hold no reference to each other; CanvasLoading finds the navigator
 * through NavigateScene::Instance when it starts.
 */
#include "game/foundation/LoadingSceneBuilder.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/CanvasLoading.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/TransitionOverlayFade.h"

namespace {

// Ensures the RectTransform at once, so callers can use the result of GetComponent<RectTransform>
// without a null test. A null parent makes a root object, as for the loading screen.
engine::GameObject* UiChild(const char* name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform::Ensure(go);
  return go;
}

engine::Canvas* MakeCanvas(engine::GameObject* go, int sortingOrder) {
  auto* canvas = go->AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  go->AddComponent<engine::CanvasScaler>();
  return canvas;
}

}  // namespace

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
  // "Loading" has no timed way out: its clip loops until the "End" trigger arrives, however long
  // the load takes.
  c->AddAnyStateTransition("Loading").WhenTrigger("Loading");
  c->AddAnyStateTransition("End").WhenTrigger("End");
  c->AddTransition("End", "Hidden").WithExitTime(1.0f);
  // Cover in 0.9 s and reveal in 0.9 s, inside the navigator's 1 s waits.
  c->AddBehaviour<TransitionOverlayFade>("Hidden", 0.0f, 0.0f);
  // The 0.9 s fade leaves 0.1 s of margin before a 1 s wait is over, so the screen is fully
  // covered by then. Lengthening the fade past the wait would let the scene change show.
  c->AddBehaviour<TransitionOverlayFade>("Start", 1.0f, 0.9f);
  c->AddBehaviour<TransitionOverlayFade>("Loading", 1.0f, 0.0f);
  c->AddBehaviour<TransitionOverlayFade>("End", 0.0f, 0.9f);
  return c;
}

NavigateScene* BuildNavigateScene() {
  engine::GameObject* root = engine::GameObject::Create("NavigateScene");
  // Its own canvas, drawn above every screen of every scene.
  engine::GameObject* overlay = UiChild("transitionOverlay", root->transform());
  overlay->SetActive(false);
  MakeCanvas(overlay, 1000);
  engine::RectTransform::Ensure(overlay)->Stretch();
  auto* cover = overlay->AddComponent<engine::Image>();
  // Black with alpha 0, so the overlay hides nothing until a fade raises it.
  cover->color = engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
  auto* animator = overlay->AddComponent<engine::Animator>(MakeTransitionController());
  animator->updateMode = engine::AnimatorUpdateMode::UnscaledTime;

  // Awake runs inside AddComponent, before the two fields below are set, so the navigator's Awake
  // cannot rely on them.
  auto* nav = root->AddComponent<NavigateScene>();
  nav->transitionOverlay = overlay;
  nav->transitionAnimation = animator;
  return nav;
}

void BuildLoadingScene() {
  // The navigator must exist before CanvasLoading::Start runs, or that logs an error and the start
  // menu is never requested.
  BuildNavigateScene();

  engine::GameObject* screen = UiChild("CanvasLoading", nullptr);
  // Sorting order 0 keeps this screen beneath the overlay's canvas at 1000, so a transition can
  // cover it.
  MakeCanvas(screen, 0);
  auto* background = UiChild("background", screen->transform());
  background->GetComponent<engine::RectTransform>()->Stretch();
  background->AddComponent<engine::Image>()->color = engine::Color::FromRGB(24, 32, 24);

  auto* title = UiChild("txtLoading", screen->transform());
  auto* titleRect = title->GetComponent<engine::RectTransform>();
  titleRect->sizeDelta = {800.0f, 120.0f};
  titleRect->SetAnchoredPosition({0.0f, 200.0f});
  auto* text = title->AddComponent<engine::Text>();
  text->text = "Loading...";
  text->fontSize = 64.0f;

  auto* frame = UiChild("loadingFrame", screen->transform());
  auto* frameRect = frame->GetComponent<engine::RectTransform>();
  frameRect->sizeDelta = {800.0f, 60.0f};
  frame->AddComponent<engine::Image>()->color = engine::Color::FromRGB(60, 60, 60);

  auto* bar = UiChild("fillLoading", frame->transform());
  // Stretched inside the 800 by 60 frame, so a fill amount of 1 covers the frame and the grey
  // shows wherever the bar is not yet filled.
  bar->GetComponent<engine::RectTransform>()->Stretch();
  auto* fill = bar->AddComponent<engine::Image>();
  fill->color = engine::Color::FromRGB(104, 227, 0);
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  // This is the start value from which CanvasLoading fills the bar to 1.
  fill->SetFillAmount(0.0f);

  // Has to be assigned before Start runs, which otherwise warns and leaves the bar empty.
  screen->AddComponent<CanvasLoading>()->fillLoading = fill;
}
