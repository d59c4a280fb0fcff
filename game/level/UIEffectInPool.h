#pragma once
// Short-lived effects (blood, impacts, explosions, flashes) from the object pool "PoolUI".
#include "engine/core/Math.h"

namespace engine {
class Prefab;
class Transform;
}  // namespace engine

class UIEffectInPool {
 public:
  UIEffectInPool() = delete;

  // Spawns `effect` at the position and rotation. With timeExist > 0 it goes back to the pool
  // after that many seconds and nothing is returned; otherwise the caller gets the effect and
  // hands it back with DespawnUIEffect. Nothing without the pool or a valid template.
  static engine::Transform* ShowOffEffect(const engine::Prefab& effect, engine::Vector3 position,
                                          engine::Quaternion rotation, float timeExist);
  // Back to "PoolUI" after timeExist seconds, at once for 0 or less.
  static void DespawnUIEffect(engine::Transform* effect, float timeExist);
};
