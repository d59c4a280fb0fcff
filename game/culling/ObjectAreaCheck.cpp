/*
 * Polls the object's screen position from a routine started on enable and raises an event when it
 * crosses the widened screen area. isInsideCamera says which report is due next. OnEnable sets it
 * to the current state, so the first check reports where the object is already.
 */
#include "game/culling/ObjectAreaCheck.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"

bool ObjectAreaCheck::CheckInSideCameraArea() const {
  const engine::Camera* camera = engine::Camera::main();
  if (!camera) return false;
  const engine::Vector3 s = camera->WorldToScreenPoint(transform()->position());
  // On a 1920 by 1080 screen the centre is 960, 540 and reachY is 810, so x from -960 to 2880 and
  // y from -270 to 1350 count as inside.
  const int w = camera->pixelWidth(), h = camera->pixelHeight();
  // The screen's centre and area in whole pixels, as the screen counts them.
  const int centreX = w / 2, centreY = h / 2, reachY = (3 * h) / 4;
  const float dx = std::fabs(s.x - static_cast<float>(centreX));
  const float dy = std::fabs(s.y - static_cast<float>(centreY));
  return dx <= static_cast<float>(w) && dy <= static_cast<float>(reachY);
}

void ObjectAreaCheck::OnEnable() {
  isInsideCamera = CheckInSideCameraArea();
  StartRoutine(CheckArea(refreshTime));
}

void ObjectAreaCheck::CheckOnce() {
  const bool inside = CheckInSideCameraArea();
  if (inside && isInsideCamera) {
    // Flipped before the event, so its callbacks already read the new value.
    isInsideCamera = false;
    visible.Raise();
  } else if (!inside && !isInsideCamera) {
    isInsideCamera = true;
    invisible.Raise();
  }
}

engine::Routine ObjectAreaCheck::CheckArea(float waitTime) {
  while (true) {
    CheckOnce();
    if (waitTime > 0.0f)
      co_await engine::WaitSeconds{waitTime};
    else
      co_await engine::NextFrame{};  // a zero period must not spin inside one frame
  }
}
