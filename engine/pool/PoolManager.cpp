/*
 * Holds a single map from pool name to pool, shared by all the functions here, and drives the
 * pools' delayed despawns. Register fills the map and hooks the end-of-frame step into the runtime
 * on first use, lookups read it and drop an entry whose pool has gone, and a runtime reset empties
 * it. At the end of a frame the pools with waiting despawns are gathered first and run afterwards.
 */
#include "engine/pool/PoolManager.h"

#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/pool/SpawnPool.h"

namespace engine {
namespace {

struct PoolRegistry {
  std::map<std::string, Ref<SpawnPool>> pools;
  bool systemAdded = false;
};

PoolRegistry& Reg() {
  static PoolRegistry r;
  return r;
}

}  // namespace

SpawnPool* PoolManager::TryGetPool(const std::string& name) {
  auto& pools = Reg().pools;
  auto it = pools.find(name);
  if (it == pools.end()) return nullptr;
  SpawnPool* p = it->second.get();
  if (!p) pools.erase(it);
  return p;
}

SpawnPool* PoolManager::Pools(const std::string& name) {
  SpawnPool* p = TryGetPool(name);
  if (!p)
    Debug::LogError("PoolManager: no pool named \"" + name +
                    "\": is its object (with SpawnPool(\"" + name +
                    "\")) in a loaded scene and active?");
  return p;
}

std::vector<SpawnPool*> PoolManager::AllPools() {
  std::vector<SpawnPool*> out;
  for (auto& [name, ref] : Reg().pools)
    if (SpawnPool* p = ref.get()) out.push_back(p);
  return out;
}

void PoolManager::Register(SpawnPool* pool) {
  EnsureSystem();
  // Indexing creates an empty slot for a new name, so `old` is null then and nothing is reported.
  auto& slot = Reg().pools[pool->poolName()];
  if (SpawnPool* old = slot.get(); old && old != pool)
    Debug::LogError("PoolManager: two pools named \"" + pool->poolName() + "\" (on \"" +
                    old->gameObject()->name + "\" and \"" + pool->gameObject()->name +
                    "\"); the newer one is used from now on");
  slot = pool;
}

void PoolManager::Unregister(SpawnPool* pool) {
  auto& pools = Reg().pools;
  auto it = pools.find(pool->poolName());
  // A replaced pool must not take its successor's entry along: if B took over A's name, destroying
  // A leaves B registered.
  if (it != pools.end() && (it->second.get() == pool || !it->second)) pools.erase(it);
}

void PoolManager::EnsureSystem() {
  PoolRegistry& r = Reg();
  if (r.systemAdded) return;
  // A reset clears the pools but leaves this flag set, so the system and the handler are added
  // once.
  r.systemAdded = true;
  Runtime::Get().AddSystem(Phase::EndOfFrame, &PoolManager::ProcessDelayedDespawns);
  Runtime::Get().onReset.Subscribe([] { Reg().pools.clear(); });
}

void PoolManager::ProcessDelayedDespawns() {
  // Refs: a despawn hook may destroy a pool. The list is kept for its capacity.
  static std::vector<Ref<SpawnPool>> kept;
  std::vector<Ref<SpawnPool>> pools;
  pools.swap(kept);
  pools.clear();
  // Gathered before any despawn runs, because a hook may register or unregister a pool and so
  // change the map under this loop.
  for (auto& [name, ref] : Reg().pools)
    if (ref && !ref->pending_.empty()) pools.push_back(ref);
  for (auto& p : pools)
    if (p) p->ProcessDelayed();
  // Drops the references now; what goes back to `kept` is an empty list with its storage.
  pools.clear();
  kept.swap(pools);
}

}  // namespace engine
