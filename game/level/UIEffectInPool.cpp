/*
 * Spawns effects from the shared UI pool and returns them to it, looking the pool up on each call,
 * so no pointer to it can go stale.
 */
#include "game/level/UIEffectInPool.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "game/foundation/PoolKey.h"

engine::Transform* UIEffectInPool::ShowOffEffect(const engine::Prefab& effect,
                                                 engine::Vector3 position,
                                                 engine::Quaternion rotation, float timeExist) {
  if (!effect.IsValid()) return nullptr;
  engine::SpawnPool* pool = engine::PoolManager::TryGetPool(PoolKey::POOL_KEY_POOLUI);
  if (!pool) {
    engine::Debug::LogWarning("No pool \"PoolUI\": effect " + effect.name() + " not shown");
    return nullptr;
  }
  engine::GameObject* go = pool->Spawn(effect, position, rotation);
  if (!go) return nullptr;
  // The pool runs the timer from here. Returning null keeps callers from holding an effect that
  // will be recycled; it also means that null does not by itself signal a failure.
  if (timeExist > 0.0f) {
    pool->Despawn(go, timeExist);
    return nullptr;
  }
  return go->transform();
}

void UIEffectInPool::DespawnUIEffect(engine::Transform* effect, float timeExist) {
  if (!effect) return;
  if (engine::SpawnPool* pool = engine::PoolManager::TryGetPool(PoolKey::POOL_KEY_POOLUI))
    pool->Despawn(effect, timeExist > 0.0f ? timeExist : 0.0f);
}
