/*
 * Runs a pooled human from spawn to despawn. Awake looks up the spawners and components once per
 * object; after that, each spawn goes through one of two set-ups, walking or blown, which undo
 * what the previous life left behind. Collision and trigger callbacks both end in Touched, which
 * lets a single contact per life through to HumanDie. There the human is counted, replaced by a
 * zombie and handed back to its spawner. isReadyToTouch and hasTouched_ are the shared gates: the
 * first is closed during the blown flight, the second from the accepted touch until the next
 * OnEnable.
 */
#include "game/world/HumanBehavior.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/steering/SteeringAgent.h"
#include "engine/tween/Tween.h"
#include "game/data/LevelRewardSheet.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/Tag.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/ScoreHandler.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/MissionDeed.h"
#include "game/world/SpawnerLevelHuman.h"
#include "game/world/SpawnerZombie.h"

using engine::Vector3;

namespace {
constexpr float kScreamVolume = 0.2f;

// The yaw of `q` alone: a zombie that takes a tilted human's place stands upright.
engine::Quaternion Upright(engine::Quaternion q) {
  Vector3 f = q * Vector3(0.0f, 0.0f, 1.0f);
  f.y = 0.0f;
  if (engine::Math::SqrMagnitude(f) < 1e-6f) {
    // Facing straight up or down: take the yaw of its up axis instead.
    f = q * Vector3(0.0f, 1.0f, 0.0f);
    f.y = 0.0f;
    // Forward and up are perpendicular, so with a unit rotation one of them has a ground part;
    // identity is left for a degenerate quaternion.
    if (engine::Math::SqrMagnitude(f) < 1e-6f) return engine::Math::Identity();
  }
  return engine::Math::LookRotation(engine::Math::Normalized(f));
}
}  // namespace

void HumanBehavior::Awake() {
  if (engine::GameObject* controller =
          engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller)) {
    zombieSpawnRef = controller->GetComponent<SpawnerZombie>();
    humanSpawnerRef = controller->GetComponent<SpawnerLevelHuman>();
  }
  // A reference already set with the template wins; the lookup fills in the missing ones.
  if (!physicsSteeringAgentRef) physicsSteeringAgentRef = GetComponent<engine::SteeringAgent>();
  if (!colliderRef) colliderRef = GetComponent<engine::Collider>();
  if (!bodyRef) bodyRef = GetComponent<engine::Rigidbody>();
  if (!anim) anim = GetComponent<engine::Animator>();
  if (engine::GameObject* ground = engine::GameObject::FindWithTag(Tag::TAG_Ground))
    groundRef = ground->GetComponent<engine::Collider>();
  // A blow starts one of each, and the flight's move.
  ReserveRoutines(BlownFirst());
  ReserveRoutines(HumanBlownOut());
  engine::Tween::Reserve(1);
}

void HumanBehavior::OnEnable() {
  if (starStun) starStun->SetActive(false);
  // Reopens the gate that the last life's touch closed; without this a reused human could never be
  // eaten again.
  hasTouched_ = false;
}

void HumanBehavior::OnDisable() {
  // A pooled human must not carry its blown flight into its next spawn.
  engine::Tween::Kill(transform());
}

void HumanBehavior::KeepToTheGround() {
  // A human never leaves the ground but for its flight out of a wreck, kinematic: walking or
  // lying stunned it keeps to the ground's top without a contact there.
  if (bodyRef) bodyRef->SetFloor(groundRef.get());
}

void HumanBehavior::SetUpForNormalHuman() {
  isNormal = true;
  KeepToTheGround();
  // A human despawned stunned, or in its first blown second, comes back walking and solid.
  if (anim) anim->SetBool("isBlown", false);
  if (colliderRef) colliderRef->SetIsTrigger(false);
  if (bodyRef) {
    bodyRef->SetIsKinematic(false);
    bodyRef->SetVelocity(Vector3(0.0f));
  }
  if (physicsSteeringAgentRef) {
    physicsSteeringAgentRef->velocity = Vector3(0.0f);
    physicsSteeringAgentRef->SetEnabled(true);
  }
  // BlownFirst may have been cut off by a despawn before it set this back to true.
  isReadyToTouch = true;
  ShowStunned(false);
}

void HumanBehavior::ShowStunned(bool stunned) {
  if (!bodyLook) return;
  const auto& look = stunned ? stunnedLook : walkingLook;
  if (look) bodyLook->SetSharedMaterial(look);
  // Lying flat on the ground, or standing on it.
  const float h = bodyLook->size.y;
  bodyLook->rotation = stunned ? engine::Math::Euler(90.0f, 0.0f, 0.0f) : engine::Math::Identity();
  // The offset lifts the drawing by half its height when standing and half its width when lying: a
  // 0.6 by 1.8 look sits at 0.9, then at 0.3.
  bodyLook->offset = Vector3(0.0f, stunned ? bodyLook->size.x * 0.5f : h * 0.5f, 0.0f);
}

void HumanBehavior::SetUpForBlownHuman(Vector3 position, Vector3 positionToClone) {
  isNormal = false;
  KeepToTheGround();
  // Steering is off for the whole stunned life, so it does not compete with the tween;
  // SetUpForNormalHuman turns it back on.
  if (physicsSteeringAgentRef) physicsSteeringAgentRef->SetEnabled(false);
  ShowStunned(true);
  // The second argument is an offset, not a place: from (1, 0, 2) with (3, 0, 0) the flight ends
  // at (4, 0, 2). It lasts 0.75 s, so it is over before BlownFirst gives the body back to physics
  // at 1 s.
  engine::Tween::Move(transform(), position + positionToClone, kBlownFlightSeconds);
  StartRoutine(BlownFirst());
  StartRoutine(HumanBlownOut());
}

engine::Routine HumanBehavior::BlownFirst() {
  // The flag is needed besides the trigger switch, because a trigger still reports the leader
  // through OnTriggerEnter.
  isReadyToTouch = false;
  if (colliderRef) colliderRef->SetIsTrigger(true);
  if (bodyRef) bodyRef->SetIsKinematic(true);
  co_await engine::WaitSeconds{kBlownUntouchableSeconds};
  if (colliderRef) colliderRef->SetIsTrigger(false);
  isReadyToTouch = true;
  if (bodyRef) bodyRef->SetIsKinematic(false);
}

engine::Routine HumanBehavior::HumanBlownOut() {
  if (anim) anim->SetBool("isBlown", true);
  // Runs beside BlownFirst and counts from the blow itself, so the stars appear 1.5 s after the
  // human becomes touchable.
  co_await engine::WaitSeconds{kStarsAfterSeconds};
  if (starStun) starStun->SetActive(true);
}

void HumanBehavior::Touched(engine::GameObject* other, bool solid) {
  if (!other || hasTouched_ || !isReadyToTouch) return;
  // A horde zombie needs solid contact, while the leader also counts through a trigger. A refused
  // contact leaves hasTouched_ unset, so a later one can still succeed.
  if (solid && other->CompareTag(Tag::TAG_Flock)) {
    // Set before HumanDie, so a second contact in the same step cannot count the human twice or
    // spawn two zombies.
    hasTouched_ = true;
    HumanDie();
  } else if (other->CompareTag(Tag::TAG_Rozidor)) {
    hasTouched_ = true;
    SpawnRandomGene(other->transform());
    HumanDie();
  }
}

void HumanBehavior::OnCollisionEnter(const engine::Collision& collision) {
  Touched(collision.gameObject, true);
}

void HumanBehavior::OnTriggerEnter(engine::Collider* other) {
  if (other) Touched(other->gameObject(), false);
}

void HumanBehavior::HumanDie() {
  MissionDeed::Report(IDMission::KILL_HUMAN);
  const Vector3 at = transform()->position();
  if (zombieSpawnRef) zombieSpawnRef->SpawnOne(at, Upright(transform()->rotation()));
  if (bloodFx.IsValid()) {
    if (ILevelFeedback* feedback = ILevelFeedback::Instance())
      feedback->ShowOffEffect(bloodFx, at, engine::Math::Identity(), kBloodSeconds);
  }
  if (engine::Random::Range(0, 2) == 0)
    engine::AudioManager::Play(AudioKey::AUDIO_KEY_SCREAM, kScreamVolume);
  // Comes last, since the steps above still read this human's place and rotation. Without a
  // spawner the human stays, but hasTouched_ keeps it from dying again.
  if (humanSpawnerRef) humanSpawnerRef->DespawnOne(gameObject());
}

void HumanBehavior::SpawnRandomGene(engine::Transform* rozidorTransform) {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  if (!data || !data->IsLevelCleared) return;
  if (engine::Random::value() > kGeneChance) return;
  ScoreHandler* score = ScoreHandler::Instance();
  if (!score) return;
  // With a limit of 3, counts 0 to 2 still gain a gene and 3 does not; the text is shown just for
  // a gene really added.
  if (score->geneScoreInGame < LevelRewardSheet::Get(data->IdLevelToPlay).clearedGeneLimitation) {
    score->AddGeneScoreInGame(1);
    if (ILevelFeedback* feedback = ILevelFeedback::Instance())
      feedback->ShowEatGeneText(rozidorTransform);
  }
}

void HumanBehavior::DespawnOutSideCameraView() {
  // Leaves without a mission count, zombie or blood, unlike HumanDie.
  if (humanSpawnerRef) humanSpawnerRef->DespawnOne(gameObject());
}
