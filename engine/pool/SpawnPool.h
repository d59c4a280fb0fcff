#pragma once
// A named pool of reusable objects made from templates (Prefab), as a component on the pool's
// own object; the pooled objects are its children while despawned and, unless a parent is given
// to Spawn, while spawned. The pool owns them through that parenting: they die with the pool's
// object (and so with its scene).
//
// Spawn takes an inactive copy of the template (making one only when none is free), places it
// and activates it: Awake runs once per pooled object, at its first spawn; OnEnable on every
// spawn. Despawn deactivates it (OnDisable) and hands it back. Preloading a template makes the
// pool warm: spawning then creates nothing as long as the preloaded copies suffice. A pooled
// object destroyed by someone else simply leaves the pool.
//
// Mistakes are reported on the error log and never crash: despawning an object that is not
// spawned from this pool (or twice), spawning a template the pool was not given (it is added).
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"

namespace engine {

class GameObject;
class Transform;

class SpawnPool : public Behaviour {
 public:
  explicit SpawnPool(std::string poolName);

  const std::string& poolName() const { return poolName_; }

  // Templates are told apart by Prefab::name(). Creates `preloadAmount` inactive copies now.
  void AddTemplate(const Prefab& prefab, int preloadAmount = 0);
  bool HasTemplate(const std::string& templateName) const;
  // Makes copies until the template has at least `count`, spawned or not.
  void Preload(const std::string& templateName, int count);

  // Activated at the world position and rotation, under `parent` (default: the pool's object).
  // nullptr only for an empty prefab or an unknown template name.
  GameObject* Spawn(const Prefab& prefab, Vector3 position,
                    Quaternion rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);
  GameObject* Spawn(const std::string& templateName, Vector3 position,
                    Quaternion rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr);

  // Now, or after `delay` seconds of game time (at the end of that frame; a delayed despawn
  // stands still with Time::timeScale 0). A delayed despawn is dropped if the object is
  // despawned before it comes due; it never touches a later spawn of the same object.
  void Despawn(GameObject* object, float delay = 0.0f);
  void Despawn(Transform* object, float delay = 0.0f);
  void DespawnAll();

  bool IsSpawned(const GameObject* object) const;
  // Spawned objects in spawn order.
  std::vector<GameObject*> spawned() const;
  int SpawnedCount() const;
  // Copies of one template (or of all), spawned or not.
  int InstanceCount(const std::string& templateName) const;
  int InstanceCount() const;
  // Objects this pool has ever created: stays put while a warm pool serves spawns.
  int createdCount() const { return createdCount_; }

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class PoolManager;
  struct Template {
    Prefab prefab;
    std::vector<int> free;  // item indices, most recently despawned last
    std::vector<int> items;
  };
  struct Item {
    Ref<GameObject> object;
    int templateIndex = -1;
    bool spawned = false;
    uint32_t generation = 0;  // counts spawns, so a stale delayed despawn can be recognised
  };
  struct PendingDespawn {
    double due;  // Time::timeAsDouble
    int item;
    uint32_t generation;
  };

  int FindTemplate(const std::string& name) const;
  int CreateItem(int templateIndex);
  int TakeFree(int templateIndex);
  GameObject* SpawnFrom(int templateIndex, Vector3 position, Quaternion rotation,
                        Transform* parent);
  int ItemOf(const GameObject* object) const;
  void DespawnItem(int item);
  void ProcessDelayed();

  std::string poolName_;
  std::vector<Template> templates_;
  std::vector<Item> items_;
  std::unordered_map<int, int> itemById_;  // instance id -> item index
  std::vector<Ref<GameObject>> spawned_;
  std::vector<PendingDespawn> pending_;
  std::vector<PendingDespawn> dueScratch_;  // ProcessDelayed's list, kept for its capacity
  int createdCount_ = 0;
  bool registered_ = false;
};

}  // namespace engine
