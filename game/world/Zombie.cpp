#include "game/world/Zombie.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tween.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/Tag.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/Bullet.h"
#include "game/world/CustomPhysicSteeringZombieAgent.h"
#include "game/world/ICarTarget.h"
#include "game/world/ICollectMissionPoint.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/Shooting.h"
#include "game/world/SpawnerZombie.h"

using engine::Vector3;

namespace {
constexpr float kBloodSeconds = 0.8f;
constexpr float kDyingWait = 2.5f;
constexpr float kSinkDepth = -2.5f;
constexpr float kSinkSeconds = 1.0f;
constexpr float kKnockBackSeconds = 0.75f;
// Longer than the push itself, so steering resumes about 0.25 s after the tween has ended and the
// two do not compete over the zombie.
constexpr float kKnockBackRecover = 1.0f;
}  // namespace

void Zombie::Awake() {
  if (engine::GameObject* controller =
          engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller))
    zombieSpawner = controller->GetComponent<SpawnerZombie>();
  if (!bodyReference) bodyReference = GetComponent<engine::Rigidbody>();
  if (!flockPathReference) flockPathReference = GetComponent<CustomPhysicSteeringZombieAgent>();
  if (!animation) animation = GetComponent<engine::Animator>();
  bulletReference = GetComponent<Bullet>();
  if (engine::GameObject* ground = engine::GameObject::FindWithTag(Tag::TAG_Ground))
    groundReference = ground->GetComponent<engine::Collider>();
  madCarDamage = 0;
  if (const DifficultHandler* difficulty = DifficultHandler::Instance())
    madCarDamage =
        static_cast<int32_t>(NumberConfig::CONSTANT_MAD_POLICE_DAMAGE * difficulty->MadCarDamage);
  // One death, and one knock-back at a time (a new one stops the last), each with its tween.
  ReserveRoutines(DyingIE());
  ReserveRoutines(KnockBackIE(Vector3(0.0f), 0.0f));
  engine::Tween::Reserve(2);
}

void Zombie::OnEnable() {
  isDead_ = false;
  myState = ZombieState::BrandNew;
  BornStep();
}

void Zombie::OnDisable() {
  // A pooled zombie must not carry a knock-back or a sinking tween into its next spawn.
  engine::Tween::Kill(transform());
  // Drops the old handle so that a knock-back in the next life does not try to stop a routine from
  // this one.
  knockBackRoutine_ = 0;
}

void Zombie::BornStep() {
  gameObject()->layer = NumberConfig::CONSTANT_CREEP_LAYER;
  SetSteering(true);
  didILaunched = false;
  if (trailRendererReference) trailRendererReference->SetActive(false);
  float health = 0.0f;
  if (const DataInGameHandler* data = DataInGameHandler::Instance())
    health = data->upgradeValueArr[UpgradeKey::HEALTH_ZOMBIE];
  // Truncates, so 12.9 becomes 12. Without a DataInGameHandler the zombie starts at 0, where
  // walking contacts and knock-backs ignore it and the first damage kills it.
  hitPoint = static_cast<int32_t>(health);
  for (engine::GameObject* part : childList)
    if (part) part->SetActive(true);
  // A zombie loaded into a mission point in flight goes back to the pool still marked picked;
  // a fresh horde member must be hittable and throwable.
  isUnstopable = false;
  // A zombie despawned while dying would otherwise come back kinematic.
  if (bodyReference) bodyReference->SetIsKinematic(false);
}

void Zombie::SetSteering(bool on) {
  if (flockPathReference) flockPathReference->SetEnabled(on);
  // Walking in the horde it keeps to the flat ground without a contact there, and is one of the
  // crowd, which the world keeps apart without contacts between its members; knocked back or
  // dying it meets the ground and the other zombies as colliders again (a thrown one keeps to
  // the ground: see Launch).
  KeepToTheGround(on);
  if (bodyReference) bodyReference->SetCrowd(on);
}

void Zombie::KeepToTheGround(bool on) {
  if (bodyReference) bodyReference->SetFloor(on ? groundReference.get() : nullptr);
}

void Zombie::ShowBlood() {
  if (!bloodFx.IsValid()) return;
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->ShowOffEffect(bloodFx, transform()->position(), engine::Math::Identity(),
                            kBloodSeconds);
}

void Zombie::ZombieCloneSetup(engine::Transform* rozidorVudu, int32_t id) {
  identity_ = id;
  leaderTargetReference = rozidorVudu;
  if (flockPathReference) flockPathReference->SetUpTarget(rozidorVudu);
}

// Subtracts the damage and branches on what is left: with 10 hit points, a blow of 4 leaves 6 and
// shows the number, while a blow of 10 leaves 0 and starts the death. A zombie marked isUnstopable
// takes nothing.
void Zombie::DecreaseZombieHitPoint(int32_t amount) {
  if (isUnstopable) return;
  hitPoint -= amount;
  ShowBlood();
  ILevelFeedback* feedback = ILevelFeedback::Instance();
  if (hitPoint > 0) {
    if (feedback) feedback->ShowDamage(positionTextDame ? positionTextDame : transform(), amount);
    return;
  }
  // Blows during the dying time still draw blood and lower hitPoint further, but the message, the
  // sound and the routine must run once per life.
  if (isDead_) return;
  if (feedback) feedback->ShowDieMessage(positionTextDame ? positionTextDame : transform());
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_ZOMBIE_DEATH);
  isDead_ = true;
  if (gameObject()->activeInHierarchy()) StartRoutine(DyingIE());
}

// Holds the body still as kinematic while the zombie lies dead, then sinks it: 2.5 s of waiting
// plus 1 s of sinking make about 3.5 s before the spawner gets it back.
engine::Routine Zombie::DyingIE() {
  SetSteering(false);
  if (bodyReference) bodyReference->SetIsKinematic(true);
  if (animation) animation->SetBool("isDead", true);
  co_await engine::WaitSeconds{kDyingWait};
  engine::Tween::MoveY(transform(), kSinkDepth, kSinkSeconds).OnComplete([this] {
    if (bodyReference) bodyReference->SetIsKinematic(false);
    if (gameObject()->activeInHierarchy() && zombieSpawner) zombieSpawner->DespawnOne(gameObject());
  });
}

void Zombie::OnCrashAddForce(float percentageOfForce) {
  if (hitPoint <= 0 || !gameObject()->activeInHierarchy()) return;
  const Vector3 backward = -transform()->forward();
  // A second blow replaces the first, so the recovery wait starts over instead of the older
  // routine turning steering back on too early.
  if (knockBackRoutine_) StopRoutine(knockBackRoutine_);
  knockBackRoutine_ = StartRoutine(KnockBackIE(backward, percentageOfForce));
}

engine::Routine Zombie::KnockBackIE(Vector3 direction, float percentageOfForce) {
  SetSteering(false);
  if (animation) animation->SetTrigger("isBlown");
  // The blow stops the zombie's own run; the tween alone moves it.
  if (bodyReference && !bodyReference->isKinematic()) {
    const Vector3 v = bodyReference->velocity();
    bodyReference->SetVelocity(Vector3(0.0f, v.y, 0.0f));
  }
  // Ends an earlier push before the end point is measured; otherwise two tweens would compete for
  // the position. The distance is a share of the throw constant: 0.125 gives one eighth of it.
  engine::Tween::Kill(transform());
  const Vector3 end = transform()->position() +
                      direction * percentageOfForce * NumberConfig::CONSTANT_ZOMBIE_BULLET_FORCE;
  engine::Tween::Move(transform(), end, kKnockBackSeconds);
  co_await engine::WaitSeconds{kKnockBackRecover};
  knockBackRoutine_ = 0;
  // Dying or flying zombies keep their steering off.
  if (!isDead_ && !didILaunched) SetSteering(true);
}

void Zombie::SolveEscapeMission(engine::GameObject* specialPoint) {
  if (!specialPoint) return;
  ICollectMissionPoint* point = specialPoint->GetComponentInParent<ICollectMissionPoint>();
  // A busy point leaves the zombie in the horde, and without a spawner the point is not told of a
  // zombie that could not be removed.
  if (!point || point->IsBusy() || !zombieSpawner) return;
  zombieSpawner->DespawnOne(gameObject());
  point->ReceiveZombie();
}

void Zombie::SetMyState(ZombieState state, int indexFirePointPosition) {
  myState = state;
  switch (state) {
    case ZombieState::Homing:
      BackToRozidorVudu();
      break;
    case ZombieState::Bullet:
      // With index -1 only the state changes and no flight starts.
      if (indexFirePointPosition != -1) Launch(indexFirePointPosition);
      break;
    case ZombieState::BrandNew:
      BornStep();
      break;
  }
}

void Zombie::Launch(int index) {
  ShowBlood();
  gameObject()->layer = NumberConfig::CONSTANT_BULLET_LAYER;
  SetSteering(false);
  // In flight it meets houses, cars and soldiers; it comes down on the ground's top as on a
  // contact (no bounce, the impact's friction) and lies there without one until it goes home.
  KeepToTheGround(true);
  didILaunched = true;
  if (trailRendererReference) trailRendererReference->SetActive(true);
  // A throw ends a knock-back at once.
  if (knockBackRoutine_) {
    StopRoutine(knockBackRoutine_);
    knockBackRoutine_ = 0;
  }
  engine::Tween::Kill(transform());

  engine::Transform* firePoint = nullptr;
  if (leaderTargetReference) {
    if (const Shooting* shooting = leaderTargetReference->GetComponent<Shooting>()) {
      if (index >= 0 && index < static_cast<int>(shooting->firePointList.size()))
        firePoint = shooting->firePointList[static_cast<size_t>(index)];
    }
  }
  if (firePoint) transform()->SetPositionAndRotation(firePoint->position(), firePoint->rotation());
  if (animation) animation->SetBool("isFlying", true);
  const Vector3 direction = firePoint ? firePoint->forward() : transform()->forward();
  if (bodyReference)
    bodyReference->AddForce(direction * NumberConfig::CONSTANT_ZOMBIE_BULLET_FORCE,
                            engine::ForceMode::VelocityChange);
  if (bulletReference) bulletReference->StartFlight();
}

// Ends a flight without refilling hit points, unlike BornStep, so damage taken earlier in this
// life is kept.
void Zombie::BackToRozidorVudu() {
  isUnstopable = false;
  gameObject()->layer = NumberConfig::CONSTANT_CREEP_LAYER;
  SetSteering(true);
  didILaunched = false;
  if (trailRendererReference) trailRendererReference->SetActive(false);
  if (animation) animation->SetBool("isFlying", false);
}

void Zombie::DespawnOutSideCameraView() {
  if (zombieSpawner) zombieSpawner->DespawnOne(gameObject());
}

// The trail counts as visible only during a throw, so showing a walking zombie's children again
// need not switch it on.
bool Zombie::ShowsChild(const engine::GameObject* child) const {
  return child != trailRendererReference || didILaunched;
}

void Zombie::HandleWalkingContact(engine::GameObject* other, bool solid) {
  if (!other || didILaunched || hitPoint <= 0) return;
  if (solid && other->CompareTag(Tag::TAG_Car)) {
    const ICarTarget* car = other->GetComponentInParent<ICarTarget>();
    if (car && car->IsMadCar()) {
      DecreaseZombieHitPoint(madCarDamage);
      // hitPoint is already reduced here, so the push needs more left than another such blow would
      // take: with damage 40, going from 100 to 60 pushes, going from 60 to 20 does not.
      if (madCarDamage < hitPoint) OnCrashAddForce(0.125f);
    }
    return;
  }
  if (other->CompareTag(Tag::TAG_Collect_Mission)) SolveEscapeMission(other);
}

void Zombie::OnCollisionEnter(const engine::Collision& collision) {
  HandleWalkingContact(collision.gameObject, true);
}

void Zombie::OnTriggerEnter(engine::Collider* other) {
  if (other) HandleWalkingContact(other->gameObject(), false);
}
