#pragma once
// The thrown phase of a zombie, next to its Zombie component: damage to what it hits, bounces,
// and the return to the horde after bounceCountMax + 1 counted hits (or after a 15-second
// life-time, so that a zombie that comes to rest short of its bounces never stays a projectile).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"

class Zombie;

class Bullet : public engine::Behaviour {
 public:
  static constexpr float kLifeTime = 15.0f;  // seconds of game time a flight may last at most

  engine::Prefab bloodFx;   // set with the template; not used here
  engine::Prefab impactFx;  // shown for 1.8 s where a counted hit lands

  Zombie* zombieReference = nullptr;  // of the same object, taken at creation
  int32_t bounceCountMax = 0;         // the bounce stat's integer part, taken at creation
  int32_t bounceCount = 0;            // counted hits of this flight
  float baseThrowDamage = 0.0f;       // the throw-damage stat, taken at creation
  float throwDamage = 0.0f;           // damage of this flight
  bool isTimeLifeStart = false;       // a new flight waits for its life-time routine
  bool wasIERun = false;              // homing has started and not yet finished

  // The share of the base damage when `levelDamage` zombies are launched together: 1, 0.7, 0.5,
  // 0.45, 0.4 for 1 to 5; any other count leaves throwDamage as it is.
  void SetThrowDamage(int levelDamage);
  void ResetBounceCount();
  // A flight began (the zombie's launch calls it): arms the life-time.
  void StartFlight() { isTimeLifeStart = true; }
  // Counts a hit; the hit that finds bounceCount == bounceCountMax starts homing.
  void IncreaseBouncingCount();

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  void StartHoming();
  void ShowImpact();
  engine::Routine HomingIE();
  engine::Routine LifeTimeIE();
  engine::RoutineId lifeTimeRoutine_ = 0;
};
