/*
 * Derives a house's hit points and human capacity from the difficulty and its size class, then
 * takes damage until the house breaks. Start has to run before the first hit, because it fills the
 * values that OnGotHitByBullet subtracts from and hands on. A hit that leaves something chars the
 * paint, shows the bar and shakes the house. The hit that uses up the rest takes the wreck path
 * instead, which ends by switching the object off.
 */
#include "game/world/House.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/Tween.h"
#include "game/foundation/AudioKey.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/Tag.h"
#include "game/progress/DifficultHandler.h"
#include "game/world/HPViewer.h"
#include "game/world/HouseHPGetter.h"
#include "game/world/MissionDeed.h"
#include "game/world/SpawnerLevelHuman.h"

void House::Start() {
  // The spawner may be built after the houses: looked up here, before the first frame.
  if (!humanSpawnerRef) {
    if (engine::GameObject* controller =
            engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller))
      humanSpawnerRef = controller->GetComponent<SpawnerLevelHuman>();
  }
  if (!hpViewer) hpViewer = gameObject()->GetComponentInChildren<HPViewer>();
  if (!look) look = GetComponent<engine::MeshRenderer>();
  letItDie = false;
  const auto [factor, capacity] = HouseHPGetter::SetUpHouseHitPoint(houseLevel);
  if (houseLevel < 1 || houseLevel > 5)
    engine::Debug::LogWarning(gameObject()->name + ": house level " + std::to_string(houseLevel) +
                              " is not 1 to 5; it gets the smallest house's factor 1 and holds 1 "
                              "human");
  const DifficultHandler* difficulty = DifficultHandler::Instance();
  const float houseHP = difficulty ? difficulty->HouseHP : 0.0f;
  // Rounded down to whole points: HouseHP 2.5 at level 4 (factor 5) gives floor(12.5) = 12.
  // HouseHP 0.3 at level 3 gives 0, and the check below then makes it 3.
  maxHitPoint = hitPoint = std::floor(houseHP * static_cast<float>(factor));
  if (maxHitPoint < 1.0f) {
    // No difficulty values for this level: the house must not fall to the first touch.
    engine::Debug::LogWarning(gameObject()->name + ": the level's house hit points (HouseHP " +
                              std::to_string(houseHP) + ") give it none; it gets " +
                              std::to_string(factor) + " (HouseHP taken as 1)");
    maxHitPoint = hitPoint = static_cast<float>(factor);
  }
  humanCapacity = capacity;
}

void House::ShowDamage() {
  if (!look) return;
  // This house's own copy from the first hit on. Only its paint chars: the base colour and the
  // drawing mode belong to the camera, which may be showing the house see-through right now.
  engine::Material* m = look->material();
  // Read once, before the first SetColor. Read again later, it would return an already charred
  // colour and each hit would darken from there.
  if (!intactColorTaken_) {
    intact_ = m->GetColor(engine::Material::kBaseMap);
    intactColorTaken_ = true;
  }
  // From its own paint towards charred brick as the hit points run out.
  const float d = 1.0f - HealthFraction();
  const engine::Color charred(0.30f, 0.18f, 0.14f);
  // Linear from a at d = 0 to b at d = 1. With 25 of 100 hit points left d is 0.75, so a red of
  // 1.0 becomes 1.0 - 0.7 * 0.75 = 0.475.
  auto mix = [d](float a, float b) { return a + (b - a) * d; };
  m->SetColor(engine::Material::kBaseMap,
              engine::Color(mix(intact_.r, charred.r), mix(intact_.g, charred.g),
                            mix(intact_.b, charred.b), intact_.a));
}

float House::HealthFraction() const {
  // Guards the division while there is no maximum yet: a standing house then counts as whole.
  if (maxHitPoint <= 0.0f) return letItDie ? 0.0f : 1.0f;
  return std::clamp(hitPoint / maxHitPoint, 0.0f, 1.0f);
}

void House::OnGotHitByBullet(engine::Transform* bullet, float damage) {
  hitPoint -= damage;
  if (hitPoint > 0.0f) {
    ShowDamage();
    if (hpViewer)
      hpViewer->ShowHitPoint(bullet ? bullet->position() : transform()->position(), humanCapacity,
                             hitPoint, maxHitPoint);
    if (!isShaking) {
      isShaking = true;
      engine::Tween::ShakePosition(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                   kShakeRandomness, true)
          .OnComplete([this] { isShaking = false; });
    }
    engine::Tween::ShakePosition(transform(), kShakeSeconds, kShakeStrength, kShakeVibrato,
                                 kShakeRandomness, true);
    return;
  }
  // Further hits can still arrive once the hit points are gone; the flag keeps the mission report
  // and the released humans to one time.
  if (letItDie) return;
  letItDie = true;
  if (hpViewer) hpViewer->StopShowHitPoint();
  MissionDeed::Report(IDMission::DESTROY_BUILDING);
  if (humanSpawnerRef) {
    float width = 0.0f;
    // Extents are half sizes, so twice x is the full width. Without a box the humans are released
    // with width 0.
    if (const auto* box = GetComponent<engine::BoxCollider>()) width = box->bounds().extents.x * 2;
    humanSpawnerRef->CloneRandomNHuman(humanCapacity, transform()->position(), width);
  }
  engine::AudioManager::Play(AudioKey::AUDIO_KEY_EXPLOSION);
  for (int i = 0; i < 3; ++i) engine::AudioManager::Play(AudioKey::AUDIO_KEY_SCREAM);
  gameObject()->SetActive(false);
}
