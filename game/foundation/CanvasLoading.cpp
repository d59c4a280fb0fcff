/*
 * Starts the bar and requests the start menu in one call, both with LOADING_SECONDS so they end
 * together; a missing bar only logs a warning, while a missing navigator ends Start without a
 * request.
 */
#include "game/foundation/CanvasLoading.h"

#include "engine/core/Debug.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "game/foundation/NavigateScene.h"

void CanvasLoading::Start() {
  if (fillLoading)
    fillLoading->FillTo(1.0f, LOADING_SECONDS);
  else
    engine::Debug::LogWarning("CanvasLoading: fillLoading is not set; no loading bar is shown");

  NavigateScene* nav = NavigateScene::Instance();
  if (!nav) {
    engine::Debug::LogError(
        "CanvasLoading: no NavigateScene in the loading scene; the start menu "
        "cannot be loaded");
    return;
  }
  nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, LOADING_SECONDS);
}
