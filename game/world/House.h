#pragma once
// A destructible house placed with the scene: thrown zombies wear its hit points down; at 0 it
// breaks once, counts for a buildings mission, throws its humans out around it as stunned humans
// and is gone for the rest of the level. Not pooled. Needs a BoxCollider on its object.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Color.h"
#include "game/world/IHouseTarget.h"

namespace engine {
class MeshRenderer;
}

class HPViewer;
class SpawnerLevelHuman;

class House : public engine::Behaviour, public IHouseTarget {
 public:
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeStrength = 1.0f;
  static constexpr int kShakeVibrato = 8;
  static constexpr float kShakeRandomness = 90.0f;

  // --- set with the scene ---
  int32_t houseLevel = 1;  // size class 1 to 5
  engine::Ref<SpawnerLevelHuman> humanSpawnerRef;
  HPViewer* hpViewer = nullptr;  // on the house or a child; found when absent
  // Its paint (Material::kBaseMap) chars as it loses hit points; found on the house when absent.
  engine::MeshRenderer* look = nullptr;

  float maxHitPoint = 0.0f;
  float hitPoint = 0.0f;
  bool letItDie = false;
  bool isShaking = false;
  int32_t humanCapacity = 0;

  void OnGotHitByBullet(engine::Transform* bullet, float damage) override;
  // Remaining share of the hit points, 0..1 (what the drawing shows).
  [[nodiscard]] float HealthFraction() const;

  void Start() override;

 private:
  void ShowDamage();
  bool intactColorTaken_ = false;
  engine::Color intact_;
};
