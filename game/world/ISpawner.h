#pragma once
// What a spawner offers: take one object from its pool and place it, or hand one back.
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

class ISpawner {
 public:
  virtual ~ISpawner() = default;
  virtual void SpawnOne(engine::Vector3 positionToSpawn, engine::Quaternion rotationToSpawn) = 0;
  virtual void DespawnOne(engine::GameObject* targetToDespawn) = 0;
};
