/*
 * Adds zombies to the horde and removes them, keeping the live list, the formation slots, the
 * serial numbers and the level's counter in step. SpawnOne takes a zombie from the pool, gives it
 * a slot and a number, and only then lists and reports it. DespawnOne accepts listed zombies only,
 * which makes a second call for the same one harmless to the count.
 */
#include "game/world/SpawnerZombie.h"

#include <algorithm>
#include <functional>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/steering/Neighborhood.h"
#include "game/foundation/PoolKey.h"
#include "game/world/CustomPhysicSteeringZombieAgent.h"
#include "game/world/ILevelController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/Zombie.h"

void SpawnerZombie::OnEnable() { identity = kFirstIdentity; }

// Hands out the lowest freed slot, or a new one when none is free. With 0 to 4 handed out and 3
// and 1 freed, the next zombies get 1, 3 and then 5. pop_heap moves the smallest to the back,
// where it can be removed.
int SpawnerZombie::TakeSlot() {
  if (freeSlots_.empty()) return nextSlot_++;
  std::pop_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
  const int slot = freeSlots_.back();
  freeSlots_.pop_back();
  return slot;
}

void SpawnerZombie::FreeSlot(int slot) {
  // A negative slot means the agent holds none.
  if (slot < 0) return;
  freeSlots_.push_back(slot);
  std::push_heap(freeSlots_.begin(), freeSlots_.end(), std::greater<>());
}

void SpawnerZombie::SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) {
  if (static_cast<int>(zombieSmallList.size()) >= maxZombies) return;
  // The live list and the free slots never hold more than the cap: room for it is made once,
  // so a horde that reaches a new size later allocates nothing.
  zombieSmallList.reserve(static_cast<size_t>(maxZombies));
  freeSlots_.reserve(static_cast<size_t>(maxZombies));
  engine::SpawnPool* pool = engine::PoolManager::Pools(PoolKey::POOL_KEY_FLOCKPOOL);
  if (!pool) return;
  engine::GameObject* go = pool->Spawn(zombie, positionToSpawn, rotationToSpawn);
  if (!go) return;
  Zombie* z = go->GetComponent<Zombie>();
  if (!z) {
    engine::Debug::LogError("SpawnerZombie: the template \"" + zombie.name() +
                            "\" has no Zombie component; give the spawner the horde template");
    // Goes straight back, before it has a slot, a number or a place in the list, so there is
    // nothing else to undo.
    pool->Despawn(go);
    return;
  }
  if (auto* agent = go->GetComponent<CustomPhysicSteeringZombieAgent>()) {
    agent->Spawn(flockNeighborhood.get(), go->transform()->localPosition());
    // Freed before TakeSlot, so the old slot can be handed out again at once.
    FreeSlot(agent->formationSlot);  // a zombie spawned again without a despawn keeps no slot
    agent->SetFormationSlot(TakeSlot());
  }
  // Raised before use, so identity is always the last number given. Despawning does not lower it,
  // so numbers are not reused until OnEnable resets it.
  ++identity;
  z->ZombieCloneSetup(zombieRozidor.get(), identity);
  zombieSmallList.push_back(go);
  if (ILevelController* level = ILevelController::Instance()) level->OnChangeTextCountZombie(+1);
  if (optimizeListener)
    optimizeListener->OnUpdateNonStaticOptimize.Raise(UpdateCheckListListener::kSpawned,
                                                      go->transform());
}

void SpawnerZombie::DespawnOne(engine::GameObject* target) {
  auto it = std::find(zombieSmallList.begin(), zombieSmallList.end(), target);
  if (!target || it == zombieSmallList.end()) return;  // not a live horde member: nothing to count
  if (optimizeListener)
    optimizeListener->OnUpdateNonStaticOptimize.Raise(UpdateCheckListListener::kDespawned,
                                                      target->transform());
  if (engine::SpawnPool* pool = engine::PoolManager::TryGetPool(PoolKey::POOL_KEY_FLOCKPOOL))
    pool->Despawn(target);
  // Searched again because the calls above may run code that changes the list and invalidates
  // `it`. Erasing shifts later zombies down and so keeps spawn order, which swapping in the last
  // one would not.
  zombieSmallList.erase(std::find(zombieSmallList.begin(), zombieSmallList.end(), target));
  if (auto* agent = target->GetComponent<CustomPhysicSteeringZombieAgent>()) {
    FreeSlot(agent->formationSlot);
    // With -1 stored, the FreeSlot call at this zombie's next spawn does nothing, and the slot
    // does not enter the heap twice.
    agent->SetFormationSlot(-1);
  }
  if (ILevelController* level = ILevelController::Instance()) level->OnChangeTextCountZombie(-1);
}

int32_t SpawnerZombie::GetZombiesCount() const {
  if (ILevelController* level = ILevelController::Instance()) return level->GetZombiesCount();
  return static_cast<int32_t>(zombieSmallList.size());
}
