/*
 * Handles a soldier's life from pool to pool. OnEnable sets hit points and damage from the level's
 * difficulty, the trigger hurts zombies, and hits through decreaseLives or the leader's collision
 * both end in SoldierDie. That pays out the death and hands the object back to its spawner, while
 * leaving the camera's view hands it back without any payout.
 */
#include "game/world/Soldier.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/Tag.h"
#include "game/foundation/TweenKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/HPViewer.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/MissionDeed.h"
#include "game/world/SpawnerLevelHuman.h"
#include "game/world/SpawnerSolider.h"
#include "game/world/Zombie.h"

void Soldier::Awake() {
  if (engine::GameObject* controller =
          engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller)) {
    soldierSpawner = controller->GetComponent<SpawnerSolider>();
    spawnerLevelHuman = controller->GetComponent<SpawnerLevelHuman>();
  }
  // The search includes inactive children, so a bar that starts hidden is found too.
  if (!hpViewer) hpViewer = gameObject()->GetComponentInChildren<HPViewer>(true);
  if (pulsingImgGO)
    pulsingImgGO->SetActive(MissionDeed::ActiveMission() == IDMission::KILL_SOLDIER);
}

// Runs at each reuse from the pool, so the death guards and hit points of the previous life must
// be reset here.
void Soldier::OnEnable() {
  letItDie = false;
  dead_ = false;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  const float hp = difficulty ? difficulty->SoldierHP : 0.0f;
  // Fractions are dropped: a SoldierHP of 3.7 gives 3 lives, while 0.5 gives 0 and falls to the
  // minimum of 1 below.
  lives = maxLives = static_cast<int16_t>(std::floor(hp));
  damage = static_cast<int16_t>(std::floor(difficulty ? difficulty->SoldierDamage : 0.0f));
  if (lives < 1) {
    // No difficulty values for this level: a soldier must not fall without a hit.
    engine::Debug::LogWarning("Soldier: the level's SoldierHP (" + std::to_string(hp) +
                              ") gives no hit points; it gets 1");
    lives = maxLives = 1;
  }
}

void Soldier::OnCollisionEnter(const engine::Collision& collision) {
  if (collision.gameObject && collision.gameObject->CompareTag(Tag::TAG_Rozidor)) SoldierDie();
}

void Soldier::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag(Tag::TAG_Flock)) return;
  Zombie* z = other->gameObject()->GetComponent<Zombie>();
  if (!z) return;
  // Tested before the damage is dealt, so only a zombie with more hit points than the damage is
  // pushed: against damage 2, one with 3 is knocked back and one with 2 is not.
  if (z->hitPoint > damage) z->OnCrashAddForce(kKnockBack);
  z->DecreaseZombieHitPoint(damage);
}

void Soldier::decreaseLives(int numberToDecrease) {
  lives = static_cast<int16_t>(lives - numberToDecrease);
  if (lives > 0) {
    if (hpViewer) hpViewer->ShowHitPoint(transform()->position(), 1, lives, maxLives);
    return;
  }
  // Several thrown zombies can hit in the same throw; hits after the fatal one stop here.
  if (letItDie) return;
  letItDie = true;
  if (hpViewer) hpViewer->StopShowHitPoint();
  SoldierDie();
}

void Soldier::SoldierDie() {
  // The leader's touch comes here without passing decreaseLives, so letItDie alone would not stop
  // a second payout.
  if (dead_) return;
  dead_ = true;
  const engine::Vector3 at = transform()->position();
  MissionDeed::Report(IDMission::KILL_SOLDIER);
  // The routine is started on the human spawner, not on this soldier, which goes back to the pool
  // at the end of this method.
  if (spawnerLevelHuman)
    spawnerLevelHuman->StartRoutine(
        spawnerLevelHuman->SpawnRandomHuman(1, at, kReleaseRange, false));
  if (explosion.IsValid()) {
    if (ILevelFeedback* feedback = ILevelFeedback::Instance())
      feedback->ShowOffEffect(explosion, at, engine::Math::Identity(), kExplosionSeconds);
  }
  engine::Tween::Restart(TweenKey::TWEEN_TweenShakeCamera);
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_DEVIL_SMILE);
  // Last, because the steps above still use this soldier.
  if (soldierSpawner) soldierSpawner->DespawnOne(gameObject());
}

// Removal without a death: no mission count, human or explosion. Tweens on the transform are
// stopped first so that they do not carry on into the next use.
void Soldier::DespawnOutSideCameraView() {
  engine::Tween::Kill(transform());
  if (soldierSpawner) soldierSpawner->DespawnOne(gameObject());
}
