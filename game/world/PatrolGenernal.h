#pragma once
// The movement base of patrolling soldiers and police cars: legs driven by linear move tweens,
// each started by the previous leg's completion while isMoving holds, with a short turn towards
// the leg's end beside it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

class PatrolGenernal : public engine::Behaviour {
 public:
  static constexpr float kTurnSeconds = 0.3f;

  bool isMoving = false;  // the patrol continues after the current leg

  virtual void SetUpPatrol() { isMoving = true; }
  // Starts the next leg; nothing in the base.
  virtual void MoveToNextPoint() {}

  // Turns to look along the ground towards `targetPos` over kTurnSeconds.
  void FaceTarget(engine::Vector3 targetPos);
  engine::Routine RotateOverTime(engine::Quaternion originalRotation,
                                 engine::Quaternion finalRotation, float duration);
  [[nodiscard]] static float CalculateTimeToMove(engine::Vector3 firstVector,
                                                 engine::Vector3 secondVector, float desiredSpeed);

  void Awake() override;
  void OnEnable() override { isMoving = false; }
  // Also ends the running leg: a pooled soldier or car spawned again must not be driven by its
  // last life's tween as well as its new one.
  void OnDisable() override;

 protected:
  // A linear move to `target` over `seconds` whose end starts the next leg; a leg of no
  // duration places the actor at once and starts the next leg a frame later.
  void StartLeg(engine::Vector3 target, float seconds);

 private:
  engine::Routine NextLegIE();

  engine::RoutineId turn_ = 0;
};
