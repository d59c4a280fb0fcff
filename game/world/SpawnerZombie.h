#pragma once
// Spawns horde zombies from the pool "FlockPool" (dying humans ask for them), numbers them,
// keeps the live horde in spawn order and reports every change to the level's HUD and to the
// culling lists. On the level's controller object (tag "Gameplay Controller").
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "game/world/ISpawner.h"

namespace engine {
class GameObject;
class Neighborhood;
class Transform;
}  // namespace engine

class UpdateCheckListListener;

class SpawnerZombie : public engine::Behaviour, public ISpawner {
 public:
  static constexpr int kMaxZombies = 300;
  static constexpr int32_t kFirstIdentity = 10;  // the first zombie of a level gets 11

  // --- set with the scene ---
  engine::Prefab zombie;                                  // the template spawned from the pool
  engine::Ref<engine::Transform> zombieRozidor;           // the leader
  engine::Ref<UpdateCheckListListener> optimizeListener;  // may be absent
  engine::Ref<engine::Neighborhood> flockNeighborhood;    // the horde's flock; may be absent

  std::vector<engine::GameObject*> zombieSmallList;  // the live horde in spawn order
  int32_t identity = kFirstIdentity;                 // the last serial number given
  // The game's cap; only benchmarks that measure larger hordes raise it.
  int maxZombies = kMaxZombies;

  // Nothing at the cap (maxZombies live zombies).
  void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) override;
  // Ignored for an object that is not in the live horde.
  void DespawnOne(engine::GameObject* target) override;
  const std::vector<engine::GameObject*>& getZombieSmallList() const { return zombieSmallList; }
  // The horde size: the HUD's count when a level controller is registered, else the live list.
  int32_t GetZombiesCount() const;

  void OnEnable() override;

 private:
  // Formation slots: the lowest free one goes to the next zombie, so the horde stays compact.
  int TakeSlot();
  void FreeSlot(int slot);
  std::vector<int> freeSlots_;  // a min-heap
  int nextSlot_ = 0;            // slots below it have been handed out
};
