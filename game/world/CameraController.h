#pragma once
// The level camera: an opening move when the level starts, then it follows its target after
// every physics step, and fades the houses its trigger volume overlaps. The camera object
// carries a kinematic body and the trigger volume (see CameraRig).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace engine {
class Collider;
class GameObject;
class Transform;
}  // namespace engine

class CameraController : public engine::Behaviour {
 public:
  // Opening: this long still, then this long moving towards the target.
  static constexpr float kOpeningWait = 1.0f;
  static constexpr float kOpeningDuration = 1.5f;
  // How a faded house is drawn: white at 40 % opacity.
  static constexpr float kSeeThroughAlpha = 0.4f;

  engine::Transform* target = nullptr;  // the leader; nothing moves while null
  // Share of the way to target + offset covered per physics step, clamped to [0, 1]: 1 or more
  // locks the camera to the target.
  float smoothSpeed = 1.5f;
  engine::Vector3 offset{0.0f};
  float rotationX = 55.0f;  // downward pitch, degrees, once the opening is over
  bool didCameraFirstRotate = false;
  engine::GameObject* cameraBoundary = nullptr;  // hidden until the opening is over

  // Where the follow puts the camera after a step from `current` (for the opening too).
  [[nodiscard]] static engine::Vector3 FollowStep(engine::Vector3 current, engine::Vector3 goal,
                                                  float factor);

  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  ~CameraController() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

 private:
  engine::Routine OpeningMove(engine::Vector3 from, float duration);
  void Follow();
  void FinishOpening();
  void StopFollowing();

  int followSystem_ = 0;  // the after-physics hook while enabled; 0 when none
};
