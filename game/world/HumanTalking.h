#pragma once
// On the parent of a group of humans: 4 s after it starts, and then every 1 or 2 s, the first
// active human among its direct children that is inside the camera area says a random line.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class HumanTalking : public engine::Behaviour {
 public:
  static constexpr float kFirstWait = 4.0f;
  // Where a human's line appears; unset: its child named "TextPosition", else the human itself.
  std::function<engine::Transform*(engine::GameObject*)> textPositionOf;

  // A point projected to screen pixels (sx, sy) on a w x h screen is inside the camera area when
  // |sx - w/2| <= 0.55 w and |sy - h/2| <= 0.55 h (w/2 and h/2 in whole pixels); depth is not
  // tested.
  [[nodiscard]] static bool IsInsideCameraArea(engine::Vector3 screenPoint, int width, int height);
  // With the main camera; false without one.
  [[nodiscard]] static bool CheckInSideCameraArea(const engine::Transform* toCheck);

  // One turn: the first visible human talks. False when none was found.
  [[nodiscard]] bool TalkOnce();

  void Start() override;

 private:
  engine::Routine TalkIE();
};
