#include "game/world/PatrolGenernal.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

using engine::Vector3;

engine::Routine PatrolGenernal::NextLegIE() {
  co_await engine::NextFrame{};
  if (isMoving) MoveToNextPoint();
}

void PatrolGenernal::Awake() {
  // One turn at a time (a new one stops the last), and one leg waiting for its frame.
  ReserveRoutines(RotateOverTime(engine::Math::Identity(), engine::Math::Identity(), kTurnSeconds));
  ReserveRoutines(NextLegIE());
  engine::Tween::Reserve(1);  // the leg's move
}

float PatrolGenernal::CalculateTimeToMove(Vector3 a, Vector3 b, float desiredSpeed) {
  if (desiredSpeed <= 0.0f) return 0.0f;  // no speed: the leg ends at once instead of never
  return engine::Math::Magnitude(a - b) / desiredSpeed;
}

void PatrolGenernal::OnDisable() {
  isMoving = false;
  engine::Tween::Kill(transform());
  turn_ = 0;
}

void PatrolGenernal::FaceTarget(Vector3 targetPos) {
  Vector3 d = targetPos - transform()->position();
  d.y = 0.0f;
  if (engine::Math::SqrMagnitude(d) < 1e-8f) return;
  const engine::Quaternion look = engine::Math::LookRotation(engine::Math::Normalized(d));
  if (turn_) StopRoutine(turn_);
  turn_ = StartRoutine(RotateOverTime(transform()->rotation(), look, kTurnSeconds));
}

engine::Routine PatrolGenernal::RotateOverTime(engine::Quaternion from, engine::Quaternion to,
                                               float duration) {
  if (duration <= 0.0f) {
    transform()->SetRotation(to);
    co_return;
  }
  const float start = engine::Time::time;
  const float end = start + duration;
  transform()->SetRotation(from);
  while (engine::Time::time < end) {
    transform()->SetRotation(glm::slerp(from, to, (engine::Time::time - start) / duration));
    co_await engine::NextFrame{};
  }
  transform()->SetRotation(to);
  turn_ = 0;
}

void PatrolGenernal::StartLeg(Vector3 target, float seconds) {
  if (!(seconds > 0.0f)) {
    // A leg of no length or no speed: stepping to it and starting the next one inside the same
    // tween pass would chain legs for ever in one frame, so the next leg waits a frame.
    transform()->SetPosition(target);
    StartRoutine(NextLegIE());
    return;
  }
  engine::Tween::Move(transform(), target, seconds)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] {
        if (isMoving) MoveToNextPoint();
      });
}
