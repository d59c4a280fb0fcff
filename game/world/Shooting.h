#pragma once
// The leader's throwing: every fireRate seconds it picks 1, 3 or 5 zombies of the horde (by the
// horde size), starts the throw animation, and launches them from the fire points when the
// animation leaves its throw state (ShootFSM calls ActualShoot).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
class GameObject;
class Transform;
}  // namespace engine

class SpawnerZombie;
class Zombie;

class Shooting : public engine::Behaviour {
 public:
  static constexpr int kMaxBullets = 5;

  // Set with the leader's template: fire point i launches the i-th picked zombie.
  std::vector<engine::Transform*> firePointList;
  engine::Animator* rozidorVuduAnimation = nullptr;  // trigger "isShooting" starts a throw

  // This throw's picks; empty slots are null. Weak: the horde may go first when a level unloads.
  std::array<engine::Ref<Zombie>, kMaxBullets> bulletList{};
  engine::Ref<Zombie> bulletZombie;  // the last pick
  // The zombie spawner's live list itself (not a copy); null until the spawner is found.
  const std::vector<engine::GameObject*>* zombieList = nullptr;
  engine::Ref<SpawnerZombie> zombieSpawn;  // on the object tagged "Gameplay Controller"
  int32_t prevIdentity = 0;
  bool isReloadding = false;
  float fireRate = 0.0f;  // seconds between throws: the fire-rate stat, taken at creation
  float time = 0.0f;      // seconds since the last throw attempt
  int32_t zProgressYellow = 75;
  int32_t zProgressRed = 150;

  // Picks zombies and starts the throw animation.
  void ShootAnim();
  // Launches the picked zombies; called when the throw state ends.
  void ActualShoot();
  // The first eligible zombie of the live list (spawn order) other than the last pick, marked
  // picked; null if there is none.
  Zombie* GetBulletZombieFromList();
  // 1, 3 or 5 for a horde of n.
  static int PickCount(int32_t hordeCount);

  void Awake() override;
  void Start() override;
  void Update() override;
  // A throw cut short (the leader switched off before his throw state ended) would leave
  // isReloadding set for good: it is dropped, and its picks go back to the horde.
  void OnDisable() override;

 private:
  bool FindSpawner();
  void ReleasePicks();
};
