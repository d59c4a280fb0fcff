/*
 * Shows the truck's loading, departure and return, as the base class's routine calls for them.
 * Enabling sets the limits through InitValue, each zombie short of a full load updates the
 * figures, and the full load starts the drive and the countdown. ResetPosition ends both and is
 * also used by Start to set the first look. The parking place read in Start is what every later
 * return relies on.
 */
#include "game/world/EscapePoint.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RichText.h"
#include "game/foundation/NumberConfig.h"
#include "game/world/ILevelFeedback.h"

void EscapePoint::Start() {
  // Must be read before ResetPosition, which moves the truck to this place.
  if (escapeVehicle) escapeStartPoint = escapeVehicle->position();
  ResetPosition();
}

void EscapePoint::InitValue() {
  maxCapacity = NumberConfig::CONSTANT_ESCAPE_LIMITATION;
  uploadTime = NumberConfig::CONSTANT_ESCAPE_UPLOAD_TIME;
  transportingTime = NumberConfig::CONSTANT_ESCAPE_REST_TIME;
}

engine::Transform* EscapePoint::RandomTextPosition() {
  if (textPosList.empty()) return transform();
  return textPosList[static_cast<size_t>(
      engine::Random::Range(0, static_cast<int>(textPosList.size())))];
}

void EscapePoint::PlayUpLoadingAnim() {
  const int figures = static_cast<int>(zombieList.size());
  // Multiplying before dividing keeps the fraction: 7 zombies of 20 with 10 figures show 7 * 10 /
  // 20 = 3, while 7 / 20 alone would be 0. The zombie that completes the load does not come
  // through here.
  const int shown = maxCapacity > 0 ? zombieCapacity() * figures / maxCapacity : 0;
  for (int i = 0; i < figures; ++i)
    if (engine::GameObject* f = zombieList[static_cast<size_t>(i)]) f->SetActive(i < shown);
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->ShowLoadTruckText(RandomTextPosition(), static_cast<int16_t>(zombieCapacity()),
                                static_cast<int16_t>(maxCapacity));
}

void EscapePoint::PlayTransportingAnim() {
  countdown_ = StartRoutine(SetTextStatusIE());
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->ShowLeavingTruck(RandomTextPosition());
  if (!escapeVehicle) return;
  ParkTruck();
  // The drive is shorter than the time away, so the truck waits at the target until ResetPosition
  // puts it back.
  if (escapeTargetPoint)
    engine::Tween::Move(escapeVehicle, escapeTargetPoint->position(),
                        NumberConfig::CONSTANT_ESCAPE_TRANSPORT_TIME)
        .SetEase(engine::Ease::Linear);
}

engine::Routine EscapePoint::SetTextStatusIE() {
  // Counts down to and including 0, so 30 seconds give 31 texts, the last one due just as the
  // truck returns.
  for (int t = static_cast<int>(transportingTime); t >= 0; --t) {
    if (textStatus) textStatus->text = "Return in:\n" + std::to_string(t);
    co_await engine::WaitSeconds{1.0f};
  }
  // Zero means no countdown is running, so ResetPosition has nothing to stop.
  countdown_ = 0;
}

void EscapePoint::ResetPosition() {
  // The countdown's last second may come due in the same frame; the ready text must win.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = 0;
  if (textStatus) textStatus->text = kReadyText;
  for (engine::GameObject* f : zombieList)
    if (f) f->SetActive(false);
  if (escapeVehicle) ParkTruck();
}

void EscapePoint::ParkTruck() {
  // A move still running would carry the truck off its parking place again, so it ends first.
  // Callers must have checked that escapeVehicle is set.
  engine::Tween::Kill(escapeVehicle);
  escapeVehicle->SetPosition(escapeStartPoint);
  if (escapeTargetPoint) escapeVehicle->LookAt(escapeTargetPoint->position());
}
