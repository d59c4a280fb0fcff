#pragma once
// Builds the objects of the loading scene, the application's first scene: the navigator with
// its transition overlay, and the loading screen with its bar. Registered by content/scenes.
#include <memory>

namespace engine {
class AnimatorController;
}
class NavigateScene;

// The overlay's state machine: "Hidden" by default; the triggers "Start", "Loading" and "End"
// play a 1 s cover, a looping 1 s loading clip and a 1 s reveal, then it is hidden again. It
// runs on real time so it keeps playing while the level transition holds game time at 0.
std::shared_ptr<const engine::AnimatorController> MakeTransitionController();

// The navigator object with the overlay as its (inactive) child, in the active scene.
NavigateScene* BuildNavigateScene();

// The whole loading scene: BuildNavigateScene() and the CanvasLoading screen.
void BuildLoadingScene();
