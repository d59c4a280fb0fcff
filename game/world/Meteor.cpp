/*
 * Runs one fall of a pooled meteor. Being enabled puts a marker under it and starts the delayed
 * sound, and trigger contacts then either hurt a horde zombie or end the fall on the ground.
 * Effects go through the level feedback and are skipped when none is registered.
 */
#include "game/world/Meteor.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/Tag.h"
#include "game/foundation/TweenKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/SpawnerMeteor.h"
#include "game/world/Zombie.h"

void Meteor::Awake() {
  if (engine::GameObject* controller =
          engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller))
    spawnerMeteorReference = controller->GetComponent<SpawnerMeteor>();
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  // The cast drops the fraction, so a product of 3.7 deals 3; without a difficulty handler the
  // damage is 0.
  damageMeteor = static_cast<int32_t>(NumberConfig::CONSTANT_METEOR_DAMAGE *
                                      (difficulty ? difficulty->MeteorDamage : 0.0f));
  ReserveRoutines(PlayFallingSound());  // one a fall
}

void Meteor::OnEnable() {
  // A reused meteor must not keep the pointer to its last fall's marker.
  dangerZone = nullptr;
  if (dangerZoneTemplate.IsValid()) {
    if (ILevelFeedback* feedback = ILevelFeedback::Instance()) {
      const engine::Vector3 p = transform()->position();
      dangerZone = feedback->SpawnEffect(
          dangerZoneTemplate, engine::Vector3(p.x, kMarkerHeight, p.z), engine::Math::Identity());
    }
  }
  StartRoutine(PlayFallingSound());
}

engine::Routine Meteor::PlayFallingSound() {
  co_await engine::WaitSeconds{1.0f};
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_METEOR_FALL);
}

// The shake is tied to being switched off, whatever the cause, not to the ground branch below.
void Meteor::OnDisable() { engine::Tween::Restart(TweenKey::TWEEN_TweenShakeCamera); }

void Meteor::RemoveMarker() {
  if (!dangerZone) return;
  if (ILevelFeedback* feedback = ILevelFeedback::Instance())
    feedback->DespawnEffect(dangerZone, 0.0f);
  // Cleared even without feedback, so a second ground contact returns nothing twice.
  dangerZone = nullptr;
}

void Meteor::OnTriggerEnter(engine::Collider* other) {
  if (!other) return;
  engine::GameObject* go = other->gameObject();
  if (go->CompareTag(Tag::TAG_Ground)) {
    if (explosion.IsValid()) {
      if (ILevelFeedback* feedback = ILevelFeedback::Instance())
        feedback->ShowOffEffect(explosion, transform()->position(), engine::Math::Identity(),
                                kExplosionSeconds);
    }
    RemoveMarker();
    engine::AudioManager::Play(AudioKey::AUDIO_KEY_EXPLOSION);
    if (spawnerMeteorReference) spawnerMeteorReference->DespawnOne(gameObject());
  } else if (go->CompareTag(Tag::TAG_Flock)) {
    // This branch does not despawn the meteor, so one fall can hurt several zombies.
    if (Zombie* z = go->GetComponent<Zombie>()) {
      z->DecreaseZombieHitPoint(damageMeteor);
      if (damageMeteor < z->hitPoint) z->OnCrashAddForce(kKnockAside);
    }
  }
}
