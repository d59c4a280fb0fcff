/*
 * Sets a canvas scaler's balance between width and height from the current aspect, remembering
 * that aspect so that Update reapplies the rule only when it differs.
 */
#include "game/menus/RatioChecker.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "game/foundation/Tag.h"

float RatioChecker::WeightFor(float aspect) {
  // A 1080 x 2400 screen has aspect 0.45 and gives 0; 1080 x 1920 is exactly 0.5625, the excluded
  // upper bound, and gives 1.
  return (aspect >= MIN_WIDTH_ASPECT && aspect < MAX_WIDTH_ASPECT) ? 0.0f : 1.0f;
}

void RatioChecker::CheckScalerOnEditor() {
  if (engine::GameObject* go = engine::GameObject::FindWithTag(Tag::TAG_MainCamera))
    uiCamera = go->GetComponent<engine::Camera>();
  const float aspect = uiCamera ? uiCamera->aspect() : engine::Screen::aspect();
  if (!scaler) {
    engine::Debug::LogWarning("RatioChecker: no scaler set; the canvas keeps its scaling");
    return;
  }
  scaler->matchWidthOrHeight = WeightFor(aspect);
  checkedAspect_ = aspect;
}

void RatioChecker::Update() {
  const float aspect = uiCamera ? uiCamera->aspect() : engine::Screen::aspect();
  // Testing the scaler here keeps the missing-scaler warning from being logged every frame.
  if (scaler && aspect != checkedAspect_) CheckScalerOnEditor();
}
