#pragma once
// Finds the named pools of the loaded scenes. A SpawnPool registers itself under its name when
// its object first becomes active and leaves when it is destroyed, so a pool lives exactly as
// long as its object: one built by a level scene dies with the level, one marked
// DontDestroyOnLoad stays. Main thread only.
#include <string>
#include <vector>

namespace engine {

class SpawnPool;

class PoolManager {
 public:
  // The pool named `name`; nullptr, reported as an error, when there is none.
  static SpawnPool* Pools(const std::string& name);
  // The same without the report, for callers that can do without the pool.
  static SpawnPool* TryGetPool(const std::string& name);
  static bool HasPool(const std::string& name) { return TryGetPool(name) != nullptr; }
  static std::vector<SpawnPool*> AllPools();

  // Called by SpawnPool. A second live pool with the same name replaces the first (reported).
  static void Register(SpawnPool* pool);
  static void Unregister(SpawnPool* pool);
  // Called by SpawnPool when it has despawns waiting: they run at the end of the frame.
  static void EnsureSystem();

 private:
  static void ProcessDelayedDespawns();
};

}  // namespace engine
