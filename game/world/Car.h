#pragma once
// A car, civilian or police: thrown zombies wear its hit points down; destroyed, it counts for a
// vehicles mission, throws its humans out around it, explodes and goes back to the pool
// "PoolCar". A civilian car stands at its spawn point; a police car drives its loop
// (CarMadMovement) and runs zombies over (the zombie takes the damage) and ignores culling.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/world/ICarTarget.h"
#include "game/world/IDespawnable.h"

namespace engine {
class GameObject;
}

class HPViewer;
class SpawnerLevelCar;
class SpawnerLevelHuman;

class Car : public engine::Behaviour, public IDespawnable, public ICarTarget {
 public:
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeStrength = 0.5f;
  static constexpr int kShakeVibrato = 10;
  static constexpr float kShakeRandomness = 45.0f;
  static constexpr float kExplosionSeconds = 1.8f;

  // --- set with the template ---
  int32_t startLives = 2;   // hit-point factor of a civilian car
  int32_t humanInside = 4;  // released when destroyed
  engine::Prefab explosion;
  HPViewer* hpViewer = nullptr;
  engine::GameObject* pulsingImgGO = nullptr;  // shown in vehicle levels on civilian cars

  // --- found at creation ---
  engine::Ref<SpawnerLevelCar> carSpawnerRef;  // despawns civilian and police cars alike
  engine::Ref<SpawnerLevelHuman> humanSpawnerRef;

  bool isMadCar = false;
  int32_t index = 0;  // spawn point held (civilian)
  float lives = 0.0f;
  bool letItDie = false;
  bool isShaking = false;
  float maxLives = 0.0f;
  float rangeSpawn = 0.0f;  // radius of the circle its humans land on

  void IAmANormalCar();
  void IAmAPoliceCar();
  void DecreaseLives(engine::Vector3 hitPos, float numberToDecrease) override;
  bool IsMadCar() const override { return isMadCar; }
  void CarDie();
  [[nodiscard]] float GetLives() const { return lives; }
  [[nodiscard]] static float GetRangeSpawn(int humanNumber);
  void DespawnOutSideCameraView() override;

  void Awake() override;
  void OnEnable() override;

 private:
  // lives = maxLives = hp, at least 1 (reported) so that no car falls without a hit.
  void SetLives(float hp, const char* what);
};
