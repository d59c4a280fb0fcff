#pragma once
// A falling meteor: a danger-zone marker on the ground below it from the moment it appears, a
// falling sound after a second, damage and a knock-aside to every horde zombie it passes through,
// and on the ground an explosion (burning ground), a camera shake and back to its pool. Carries a
// body and a trigger collider.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
}

class SpawnerMeteor;

class Meteor : public engine::Behaviour {
 public:
  static constexpr float kMarkerHeight = 2.0f;
  static constexpr float kExplosionSeconds = 1.8f;
  static constexpr float kKnockAside = 0.05f;

  // --- set with the template ---
  engine::Prefab explosion;           // where it lands, 1.8 s
  engine::Prefab dangerZoneTemplate;  // the marker below it

  engine::Ref<SpawnerMeteor> spawnerMeteorReference;  // found at creation
  engine::GameObject* dangerZone = nullptr;           // this fall's marker, from "PoolUI"
  int32_t damageMeteor = 0;                           // 2 × MeteorDamage, truncated

  engine::Routine PlayFallingSound();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter(engine::Collider* other) override;

 private:
  void RemoveMarker();
};
