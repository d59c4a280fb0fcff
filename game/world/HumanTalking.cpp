/*
 * A looping routine that makes one human of the group talk per turn, if one is on or near the
 * screen. TalkOnce picks the human and the text's anchor, and the level's feedback draws the line.
 */
#include "game/world/HumanTalking.h"

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/world/ILevelFeedback.h"

bool HumanTalking::IsInsideCameraArea(engine::Vector3 p, int width, int height) {
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const int centreX = width / 2, centreY = height / 2;  // whole pixels, as the screen counts
  // On a 1920 x 1080 screen this accepts x from -96 to 2016 and y from -54 to 1134, a margin of 5%
  // past each edge.
  return std::abs(p.x - static_cast<float>(centreX)) <= 0.55f * w &&
         std::abs(p.y - static_cast<float>(centreY)) <= 0.55f * h;
}

bool HumanTalking::CheckInSideCameraArea(const engine::Transform* toCheck) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam || !toCheck) return false;
  return IsInsideCameraArea(cam->WorldToScreenPoint(toCheck->position()), cam->pixelWidth(),
                            cam->pixelHeight());
}

void HumanTalking::Start() { StartRoutine(TalkIE()); }

engine::Routine HumanTalking::TalkIE() {
  co_await engine::WaitSeconds{kFirstWait};
  while (true) {
    // The upper bound is exclusive, so the wait is 1 or 2 whole seconds.
    co_await engine::WaitSeconds{static_cast<float>(engine::Random::Range(1, 3))};
    (void)TalkOnce();
  }
}

bool HumanTalking::TalkOnce() {
  // Child order decides, so the same human keeps talking while it stays active and in view.
  for (engine::Transform* child : transform()->children()) {
    engine::GameObject* human = child->gameObject();
    if (!human->activeSelf() || !CheckInSideCameraArea(child)) continue;
    engine::Transform* at = nullptr;
    if (textPositionOf) {
      at = textPositionOf(human);
    } else {
      for (engine::Transform* part : child->children())
        if (part->gameObject()->name == "TextPosition") at = part;
      if (!at) at = child;
    }
    if (ILevelFeedback* feedback = ILevelFeedback::Instance()) feedback->ShowHumanWanderingText(at);
    return true;
  }
  return false;
}
