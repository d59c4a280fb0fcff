/*
 * Turns the contacts of a launched zombie into damage and bounces, and ends its flight by sending
 * it homing. StartFlight only sets a flag; Update starts the life-time routine once the zombie
 * reports that it is launched. From then on OnCollisionEnter deals throwDamage by tag and counts
 * the hit. Either the count or the life-time leads to StartHoming, and HomingIE clears the
 * flight's state one fixed step later.
 */
#include "game/world/Bullet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/Tag.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/ICarTarget.h"
#include "game/world/IHouseTarget.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/ISoldierTarget.h"
#include "game/world/Zombie.h"

namespace {
constexpr float kImpactSeconds = 1.8f;
}

void Bullet::Awake() {
  zombieReference = GetComponent<Zombie>();
  if (const DataInGameHandler* data = DataInGameHandler::Instance()) {
    // The cast drops the fraction, so 2.9 gives 2. Without a data handler both stats stay 0, and
    // the first counted hit starts homing.
    bounceCountMax = static_cast<int32_t>(data->upgradeValueArr[UpgradeKey::BOUNCE_TIMES]);
    baseThrowDamage = data->upgradeValueArr[UpgradeKey::THROW_DAMAGE];
  }
  throwDamage = baseThrowDamage;
  // A flight runs one of each at a time (a new life-time stops the last; homing resets the
  // flight before the next can start it).
  ReserveRoutines(LifeTimeIE());
  ReserveRoutines(HomingIE());
}

void Bullet::OnEnable() {
  ResetBounceCount();
  lifeTimeRoutine_ = 0;  // routines end with the object; a stale id must not stop a new one
}

void Bullet::ResetBounceCount() {
  bounceCount = 0;
  isTimeLifeStart = false;
  wasIERun = false;
}

void Bullet::SetThrowDamage(int levelDamage) {
  // Each share is taken from baseThrowDamage, so repeated calls do not compound: with a base of
  // 100, a count of 3 gives 50 every time.
  switch (levelDamage) {
    case 1:
      throwDamage = baseThrowDamage;
      break;
    case 2:
      throwDamage = baseThrowDamage * 0.7f;
      break;
    case 3:
      throwDamage = baseThrowDamage * 0.5f;
      break;
    case 4:
      throwDamage = baseThrowDamage * 0.45f;
      break;
    case 5:
      throwDamage = baseThrowDamage * 0.4f;
      break;
    default:
      break;
  }
}

void Bullet::Update() {
  if (!isTimeLifeStart || !zombieReference || !zombieReference->didILaunched) return;
  isTimeLifeStart = false;
  if (lifeTimeRoutine_) StopRoutine(lifeTimeRoutine_);
  lifeTimeRoutine_ = StartRoutine(LifeTimeIE());
}

engine::Routine Bullet::LifeTimeIE() {
  co_await engine::WaitSeconds{kLifeTime};
  // Cleared first, so that StartHoming does not stop the routine that is calling it.
  lifeTimeRoutine_ = 0;
  if (!wasIERun && zombieReference && zombieReference->didILaunched) StartHoming();
}

void Bullet::IncreaseBouncingCount() {
  // With bounceCountMax 2, hits find 0, 1 and 2, and the third starts homing. The increment then
  // moves the count past the maximum, so another contact before the reset cannot start homing
  // again.
  if (bounceCount == bounceCountMax) StartHoming();
  ++bounceCount;
}

void Bullet::StartHoming() {
  // The flight is over: its life-time must not end a later flight.
  if (lifeTimeRoutine_) {
    StopRoutine(lifeTimeRoutine_);
    lifeTimeRoutine_ = 0;
  }
  StartRoutine(HomingIE());
}

engine::Routine Bullet::HomingIE() {
  wasIERun = true;
  if (zombieReference) zombieReference->SetMyState(ZombieState::Homing, -1);
  co_await engine::NextFixedStep{};
  bounceCount = 0;
  isTimeLifeStart = false;
  wasIERun = false;
}

void Bullet::ShowImpact() {
  if (!impactFx.IsValid()) return;
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->ShowOffEffect(impactFx, transform()->position(), engine::Math::Identity(),
                            kImpactSeconds);
}

void Bullet::OnCollisionEnter(const engine::Collision& collision) {
  engine::GameObject* other = collision.gameObject;
  if (!other || !zombieReference || !zombieReference->didILaunched ||
      zombieReference->hitPoint <= 0)
    return;
  if (other->CompareTag(Tag::TAG_Car)) {
    if (ICarTarget* car = other->GetComponentInParent<ICarTarget>())
      car->DecreaseLives(transform()->position(), throwDamage);
  } else if (other->CompareTag(Tag::TAG_Soldier)) {
    // Soldiers take whole points: 12.6 becomes 12, while cars and houses receive the float.
    if (ISoldierTarget* soldier = other->GetComponentInParent<ISoldierTarget>())
      soldier->decreaseLives(static_cast<int>(throwDamage));
  } else if (other->CompareTag(Tag::TAG_House)) {
    if (IHouseTarget* house = other->GetComponentInParent<IHouseTarget>())
      house->OnGotHitByBullet(transform(), throwDamage);
  } else if (other->CompareTag(Tag::TAG_Human)) {
    // The human turns itself into a zombie on this contact.
  } else if (other->CompareTag(Tag::TAG_Collect_Mission)) {
    zombieReference->SolveEscapeMission(other);
    return;
  } else if (other->CompareTag(Tag::TAG_Boundary)) {
    // A wall uses up a bounce but shows no impact effect.
    IncreaseBouncingCount();
    return;
  } else {
    return;
  }
  // Reached for cars, soldiers, houses and humans, even when the target interface was not found.
  IncreaseBouncingCount();
  ShowImpact();
}
