/*
 * Drives a cannon's display and its air strike: ammo label, flight in two legs, explosion, reload
 * text. PlayTransportingAnim picks a path and starts the first leg, whose end calls FlyToEnd; the
 * end of the second leg starts BlownAirCraft. Each leg takes half of fireTime, so the explosion
 * comes about fireTime after the start, with or without an aircraft. The label and the scene
 * objects are optional and checked before use.
 */
#include "game/world/CanonPoint.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RichText.h"
#include "game/foundation/NumberConfig.h"
#include "game/world/ILevelFeedback.h"

using engine::Vector3;

// Must hash the same name that MakeAnimatorController registers as trigger, or SetTrigger in
// FlyToEnd would miss it.
const int CanonPoint::Fire = engine::Animator::StringToHash("fire");

namespace {
constexpr float kPunchSeconds = 0.2f;
constexpr int kPunchVibrato = 3;
}  // namespace

std::shared_ptr<const engine::AnimatorController> CanonPoint::MakeAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Canon");
  c->AddTrigger("fire");
  c->AddState("Idle", 1.0f, true);
  c->AddState("Fire", 0.5f);
  c->AddTransition("Idle", "Fire").WhenTrigger("fire");
  c->AddTransition("Fire", "Idle").WithExitTime(1.0f);
  return c;
}

std::string CanonPoint::AmmoText(int32_t loaded, int32_t capacity) {
  return "Ammo:\n<color=#00FF00>" + std::to_string(loaded) + "/" + std::to_string(capacity) +
         "</color>";
}

void CanonPoint::Start() {
  if (airCraft) airCraft->SetActive(false);
  if (airCraftTargeting) airCraftTargeting->SetActive(false);
  ResetPosition();
}

// Changes numbers only: a label already shown keeps its old maxCapacity until it is written again.
void CanonPoint::InitValue() {
  maxCapacity = NumberConfig::CONSTANT_CANON_LIMITATION;
  uploadTime = NumberConfig::CONSTANT_CANON_UPLOAD_TIME;
  transportingTime = NumberConfig::CONSTANT_CANON_REST_TIME;
  fireTime = NumberConfig::CONSTANT_CANON_BULLETFLYING_TIME;
}

void CanonPoint::PunchText() {
  if (!tmpStatus) return;
  engine::Transform* t = tmpStatus->transform();
  engine::Tween::Kill(t, true);  // a punch still running ends at its rest scale first
  engine::Tween::PunchScale(t, Vector3(1.0f), kPunchSeconds, kPunchVibrato, 1.0f)
      .SetEase(engine::Ease::OutQuad);
}

void CanonPoint::PlayUpLoadingAnim() {
  if (tmpStatus) tmpStatus->text = AmmoText(zombieCapacity(), maxCapacity);
  PunchText();
}

// a is the z offset shared by mid and end, so the second leg runs purely along x; b picks the
// side. With at = (0, 0, 0), a = 3 and b = 1 the plane goes from (-10, 13, -16) to (-12, 13, 3)
// and on to (4, 13, 3).
void CanonPoint::PlanePath(Vector3 at, int a, int b, Vector3& start, Vector3& mid, Vector3& end) {
  const float z = static_cast<float>(a);
  if (b == 1) {
    start = at + Vector3(-10.0f, 13.0f, -16.0f);
    mid = at + Vector3(-12.0f, 13.0f, z);
    end = at + Vector3(4.0f, 13.0f, z);
  } else {
    start = at + Vector3(-12.0f, 13.0f, -16.0f);
    mid = at + Vector3(12.0f, 13.0f, z);
    end = at + Vector3(-5.5f, 13.0f, z);
  }
}

void CanonPoint::SetPositionValue() {
  const int a = engine::Random::Range(0, 7);
  const int b = engine::Random::Range(0, 2);
  PlanePath(transform()->position(), a, b, startPlanePos, midPlanePoint, endPos);
}

void CanonPoint::PlayTransportingAnim() {
  if (tmpStatus) tmpStatus->text = "\n<color=#00CDFF> Aiming...</color>";
  // Runs before the aircraft test because BlownAirCraft uses endPos as the explosion point when
  // there is no aircraft.
  SetPositionValue();
  if (!airCraft) {
    // No aircraft in the scene: the shot still fires and blows up on time.
    engine::Tween::DelayedCall(fireTime, [this] { StartRoutine(BlownAirCraft()); }).SetTarget(this);
    return;
  }
  airCraft->SetActive(true);
  engine::Transform* plane = airCraft->transform();
  // A move left from an earlier flight would otherwise keep pulling the plane away from
  // startPlanePos.
  engine::Tween::Kill(plane);
  plane->SetPosition(startPlanePos);
  plane->LookAt(midPlanePoint);
  engine::Tween::Move(plane, midPlanePoint, fireTime * 0.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] { FlyToEnd(); });
}

void CanonPoint::FlyToEnd() {
  // The tween's callback can arrive after this object was deactivated; the second leg then does
  // not start.
  if (!airCraft || !gameObject()->activeInHierarchy()) return;
  engine::Transform* plane = airCraft->transform();
  plane->LookAt(endPos);
  engine::Tween::Move(plane, endPos, fireTime * 0.5f)
      .SetEase(engine::Ease::Linear)
      .OnComplete([this] {
        if (gameObject()->activeInHierarchy()) StartRoutine(BlownAirCraft());
      });
  if (canonAnimation) canonAnimation->SetTrigger(Fire);
  if (airCraftTargeting) airCraftTargeting->SetActive(true);
  if (tmpStatus) tmpStatus->text = "\n<color=#FF3100>Fire!</color>";
  PunchText();
}

engine::Routine CanonPoint::BlownAirCraft() {
  if (airCraftTargeting) airCraftTargeting->SetActive(false);
  Vector3 at = endPos;
  if (airCraft) {
    at = airCraft->transform()->position();
    airCraft->SetActive(false);
  }
  if (bodyExplosionBig.IsValid())
    if (ILevelFeedback* feedback = ILevelFeedback::Instance())
      feedback->ShowOffEffect(bodyExplosionBig, at, engine::Math::Identity(), kEffectSeconds);
  // The reload text waits until the effect's time is over.
  co_await engine::WaitSeconds{kEffectSeconds};
  if (tmpStatus) tmpStatus->text = "\n<color=#00FF00>Reloading....</color>";
}

// Moves nothing: it writes an empty count, such as 0/5 for a maxCapacity of 5.
void CanonPoint::ResetPosition() {
  if (tmpStatus) tmpStatus->text = AmmoText(0, maxCapacity);
}

void CanonPoint::ShowCanonFlash(bool isShow) {
  if (isShow || !canonFlash.IsValid()) return;
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->ShowOffEffect(canonFlash, transform()->position(), engine::Math::Identity(),
                            kEffectSeconds);
}
