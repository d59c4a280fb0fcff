/*
 * Gives a car its hit points by kind and takes them away hit by hit until it is destroyed once.
 * One of the two IAmA... methods sets the kind and fills lives and maxLives through SetLives;
 * DecreaseLives then either shows the damage or hands over to CarDie. CarDie reports the mission,
 * releases the humans, plays the effects and gives the car back to its spawner. The flag letItDie
 * keeps that sequence from running twice and is cleared at each enable.
 */
#include "game/world/Car.h"

#include "engine/audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/Tag.h"
#include "game/foundation/TweenKey.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/HPViewer.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/MissionDeed.h"
#include "game/world/SpawnerLevelCar.h"
#include "game/world/SpawnerLevelHuman.h"

// The default load of 4 gives a radius of 4.5. The bands include both ends, and a count outside 0
// to 25 gets 1.5.
float Car::GetRangeSpawn(int h) {
  if (h >= 0 && h <= 2) return 2.5f;
  if (h >= 3 && h <= 10) return 4.5f;
  if (h >= 11 && h <= 25) return 5.5f;
  return 1.5f;
}

void Car::Awake() {
  rangeSpawn = GetRangeSpawn(humanInside);
  if (engine::GameObject* controller =
          engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller)) {
    carSpawnerRef = controller->GetComponent<SpawnerLevelCar>();
    humanSpawnerRef = controller->GetComponent<SpawnerLevelHuman>();
  }
  if (!hpViewer) hpViewer = gameObject()->GetComponentInChildren<HPViewer>(true);
  if (pulsingImgGO)
    pulsingImgGO->SetActive(MissionDeed::ActiveMission() == IDMission::DESTROY_VEHICLE &&
                            !isMadCar);
}

// A car from the pool still carries the flag of its last destruction; without this reset it could
// not be destroyed again.
void Car::OnEnable() { letItDie = false; }

void Car::SetLives(float hp, const char* what) {
  // Without a DifficultHandler the callers pass 0, which also ends here as 1 hit point.
  if (hp < 1.0f) {
    engine::Debug::LogWarning(gameObject()->name + ": the level's " + what + " gives " +
                              std::to_string(hp) + " hit points; the car gets 1");
    hp = 1.0f;
  }
  lives = maxLives = hp;
}

void Car::IAmANormalCar() {
  isMadCar = false;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  // The level's value is multiplied by the car's own factor: a CarHP of 10 with startLives 2 gives
  // 20.
  SetLives((difficulty ? difficulty->CarHP : 0.0f) * static_cast<float>(startLives), "CarHP");
}

void Car::IAmAPoliceCar() {
  isMadCar = true;
  humanInside = NumberConfig::CONSTANT_MAD_POLICE_CAPACITY;
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  SetLives((difficulty ? difficulty->MadCarHP : 0.0f) *
               static_cast<float>(NumberConfig::CONSTANT_MAD_POLICE_HP),
           "MadCarHP");
}

void Car::DecreaseLives(engine::Vector3 hitPos, float n) {
  lives -= n;
  if (lives <= 0.0f) {
    if (letItDie) return;
    // Set before CarDie, so a further hit on a car already at or below zero returns above and
    // nothing is reported or released twice.
    letItDie = true;
    if (hpViewer) hpViewer->StopShowHitPoint();
    CarDie();
    return;
  }
  if (hpViewer) hpViewer->ShowHitPoint(hitPos, humanInside, lives, maxLives);
  // Hits during a running shake still cost hit points but start no second shake.
  if (!isShaking) {
    isShaking = true;
    engine::Tween::ShakeScale(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                              kShakeRandomness, true)
        .OnComplete([this] { isShaking = false; });
  }
}

void Car::CarDie() {
  const engine::Vector3 at = transform()->position();
  MissionDeed::Report(IDMission::DESTROY_VEHICLE);
  if (humanSpawnerRef) humanSpawnerRef->CloneNHuman(humanInside, at, rangeSpawn);
  if (explosion.IsValid()) {
    if (ILevelFeedback* feedback = ILevelFeedback::Instance())
      feedback->ShowOffEffect(explosion, at, engine::Math::Identity(), kExplosionSeconds);
  }
  engine::Tween::Restart(TweenKey::TWEEN_TweenShakeCamera);
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_EXPLOSION);
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_SCREAM);
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_SCREAM);
  // Last, because the steps above still use this car's humanInside, rangeSpawn and explosion.
  if (carSpawnerRef) carSpawnerRef->DespawnOne(gameObject());
}

void Car::DespawnOutSideCameraView() {
  if (isMadCar) return;
  // Bypasses CarDie: a culled car counts for no mission and releases no humans.
  if (carSpawnerRef) carSpawnerRef->DespawnOne(gameObject());
}
