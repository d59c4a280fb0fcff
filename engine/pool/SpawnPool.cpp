/*
 * Hands out reusable copies of prefabs and takes them back by switching them inactive rather than
 * destroying them. Each copy has a slot in items_, and templates, the id map and waiting despawns
 * refer to it by index, which holds because items_ only grows. A spawn takes a free index or makes
 * a copy, marks it spawned, then activates it; a despawn undoes this and returns the index to its
 * template's free list. Delayed despawns wait in pending_ until ProcessDelayed finds them due.
 * Activation changes can run game code that calls back into the pool, so the bookkeeping is done
 * around them in a fixed order.
 */
#include "engine/pool/SpawnPool.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/pool/PoolManager.h"

namespace engine {

SpawnPool::SpawnPool(std::string poolName) : poolName_(std::move(poolName)) {}

void SpawnPool::Awake() {
  registered_ = true;
  PoolManager::Register(this);
}

void SpawnPool::OnDestroy() {
  if (registered_) PoolManager::Unregister(this);
  registered_ = false;
  pending_.clear();
}

int SpawnPool::FindTemplate(const std::string& name) const {
  for (size_t i = 0; i < templates_.size(); ++i)
    if (templates_[i].prefab.name() == name) return static_cast<int>(i);
  return -1;
}

bool SpawnPool::HasTemplate(const std::string& templateName) const {
  return FindTemplate(templateName) >= 0;
}

void SpawnPool::AddTemplate(const Prefab& prefab, int preloadAmount) {
  if (!prefab.IsValid()) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": AddTemplate of an empty Prefab \"" +
                    prefab.name() + "\" (was it given a builder?)");
    return;
  }
  if (FindTemplate(prefab.name()) >= 0) {
    Debug::LogWarning("SpawnPool \"" + poolName_ + "\": template \"" + prefab.name() +
                      "\" added twice; the first one is kept");
  } else {
    templates_.push_back(Template{prefab, {}, {}});
  }
  // Runs for a repeated template too, so adding it again can still raise its stock: with 4 copies
  // made and a preloadAmount of 6, two more are created.
  Preload(prefab.name(), preloadAmount);
}

void SpawnPool::Preload(const std::string& templateName, int count) {
  int t = FindTemplate(templateName);
  if (t < 0) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": Preload of \"" + templateName +
                    "\", which is no template of this pool (AddTemplate first)");
    return;
  }
  // Compared as int so that a negative count makes nothing; as an unsigned size it would be huge.
  while (static_cast<int>(templates_[t].items.size()) < count) {
    int item = CreateItem(t);
    // A failed copy adds nothing to the list, so going on would loop forever.
    if (item < 0) break;
    templates_[t].free.push_back(item);
  }
}

int SpawnPool::CreateItem(int templateIndex) {
  // Inactive from the start: Awake waits for the first spawn.
  GameObject* go = templates_[templateIndex].prefab.Instantiate(
      Vector3(0.0f), Quaternion(1, 0, 0, 0), transform(), false);
  if (!go) return -1;
  ++createdCount_;
  int item = static_cast<int>(items_.size());
  items_.push_back(Item{Ref<GameObject>(go), templateIndex, false, 0});
  // Entries stay after the object is destroyed; ItemOf checks the slot's object before it trusts
  // one.
  itemById_[go->InstanceId()] = item;
  templates_[templateIndex].items.push_back(item);
  // Room for every item out at once, grown like the item list so a pool of hundreds copies it
  // only a few times while it is made.
  if (spawned_.capacity() < items_.size())
    spawned_.reserve(std::max(items_.size(), 2 * spawned_.capacity()));
  // And for a delayed despawn of each at once, waiting and falling due.
  if (pending_.capacity() < items_.size()) {
    // spawned_ has room for all items by now, so its capacity serves here as well. Growing from
    // capacity 4 at the fifth item, it asked for max(5, 8) = 8, and both lists then ask for 8.
    pending_.reserve(spawned_.capacity());
    dueScratch_.reserve(spawned_.capacity());
  }
  return item;
}

// Takes the most recently despawned copy first and creates one only when no live copy is free.
// Returns -1 if that creation fails.
int SpawnPool::TakeFree(int templateIndex) {
  auto& free = templates_[templateIndex].free;
  while (!free.empty()) {
    int item = free.back();
    free.pop_back();
    if (items_[item].object) return item;  // else destroyed behind the pool's back: drop it
  }
  return CreateItem(templateIndex);
}

GameObject* SpawnPool::Spawn(const Prefab& prefab, Vector3 position, Quaternion rotation,
                             Transform* parent) {
  if (!prefab.IsValid()) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": Spawn of an empty Prefab \"" + prefab.name() +
                    "\" (was the template field ever set?)");
    return nullptr;
  }
  int t = FindTemplate(prefab.name());
  if (t < 0) {
    Debug::LogError("Spawn from a pool that has no template named \"" + prefab.name() +
                    "\"? Pool \"" + poolName_ +
                    "\" adds it now without preload; add it where the pool is built");
    // Preloads nothing; SpawnFrom makes the first copy through TakeFree.
    AddTemplate(prefab, 0);
    t = FindTemplate(prefab.name());
    if (t < 0) return nullptr;
  }
  return SpawnFrom(t, position, rotation, parent);
}

GameObject* SpawnPool::Spawn(const std::string& templateName, Vector3 position, Quaternion rotation,
                             Transform* parent) {
  int t = FindTemplate(templateName);
  if (t < 0) {
    Debug::LogError("Spawn from a pool that has no template named \"" + templateName +
                    "\"? Pool \"" + poolName_ + "\" spawns nothing");
    return nullptr;
  }
  return SpawnFrom(t, position, rotation, parent);
}

GameObject* SpawnPool::SpawnFrom(int templateIndex, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
  int item = TakeFree(templateIndex);
  if (item < 0) return nullptr;
  // This reference must not be used after SetActive below: OnEnable may spawn, grow items_ and
  // leave it dangling.
  Item& it = items_[item];
  GameObject* go = it.object.get();
  it.spawned = true;
  ++it.generation;
  Transform* t = go->transform();
  Transform* p = parent ? parent : transform();
  if (t->parent() != p) t->SetParent(p, false);
  // Comes after SetParent, since the pose is in world space and a later change of parent could
  // shift it, and before activation, so Awake and OnEnable see the final place.
  t->SetPositionAndRotation(position, rotation);
  // Listed and marked spawned before activation, so an OnEnable that despawns its own object finds
  // it spawned.
  spawned_.push_back(Ref<GameObject>(go));
  go->SetActive(true);
  return go;
}

// Index of the object's slot, or -1 for null, an object of another origin, or a slot whose own
// object is no longer this one.
int SpawnPool::ItemOf(const GameObject* object) const {
  if (!object) return -1;
  auto f = itemById_.find(object->InstanceId());
  if (f == itemById_.end() || items_[f->second].object.get() != object) return -1;
  return f->second;
}

bool SpawnPool::IsSpawned(const GameObject* object) const {
  int item = ItemOf(object);
  return item >= 0 && items_[item].spawned;
}

void SpawnPool::Despawn(Transform* object, float delay) {
  Despawn(object ? object->gameObject() : nullptr, delay);
}

void SpawnPool::Despawn(GameObject* object, float delay) {
  if (!object) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": Despawn of nothing (a null object)");
    return;
  }
  int item = ItemOf(object);
  if (item < 0) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": Despawn of \"" + object->name +
                    "\", which was not spawned from this pool (wrong pool name?); left as it is");
    return;
  }
  Item& it = items_[item];
  if (!it.spawned) {
    Debug::LogError("SpawnPool \"" + poolName_ + "\": Despawn of \"" + object->name +
                    "\", which is not spawned (despawned twice?); ignored");
    return;
  }
  if (delay > 0.0f) {
    PoolManager::EnsureSystem();
    // The object stays spawned while it waits. Several requests for one spawn may queue up; the
    // first to fall due despawns it and the others are then dropped.
    pending_.push_back(PendingDespawn{Time::timeAsDouble + delay, item, it.generation});
    return;
  }
  DespawnItem(item);
}

void SpawnPool::DespawnItem(int item) {
  GameObject* go = items_[item].object.get();
  // Copied out because items_ may be reallocated while SetActive runs OnDisable.
  const int templateIndex = items_[item].templateIndex;
  items_[item].spawned = false;  // before OnDisable, which may spawn and grow items_
  // Also sweeps out references to objects destroyed elsewhere; the remaining ones keep their spawn
  // order.
  spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(),
                                [go](const Ref<GameObject>& r) { return !r || r.get() == go; }),
                 spawned_.end());
  if (!go) return;
  go->SetActive(false);
  // Back under the pool, so it dies with the pool whatever it was spawned under.
  if (go->transform()->parent() != transform()) go->transform()->SetParent(transform(), false);
  // Freed only after OnDisable has run, so a spawn made from there cannot be given this same
  // object while it is still being switched off.
  templates_[templateIndex].free.push_back(item);
}

void SpawnPool::DespawnAll() {
  // Works on a copy, as each DespawnItem erases from spawned_. The IsSpawned check passes over
  // objects that an earlier one's OnDisable has already despawned.
  std::vector<GameObject*> all = spawned();
  for (GameObject* go : all)
    if (IsSpawned(go)) DespawnItem(ItemOf(go));
}

void SpawnPool::ProcessDelayed() {
  // Due despawns in the order they were asked for; the rest stay in order. The list is reused,
  // so a frame with despawns allocates nothing (a nested call just gets a fresh one).
  std::vector<PendingDespawn> due;
  due.swap(dueScratch_);
  due.clear();
  size_t kept = 0;
  for (const PendingDespawn& p : pending_) {
    // The delay comes in as a float: 0.8f is a hair above 0.8 s of frames.
    if (p.due > Time::timeAsDouble + 1e-6)
      pending_[kept++] = p;
    else
      due.push_back(p);
  }
  pending_.resize(kept);
  // The due entries are already out of pending_, so an OnDisable that asks for another delayed
  // despawn can append there without disturbing this loop.
  for (const PendingDespawn& p : due) {
    // An OnDisable run by the previous entry may have destroyed the pool, and its members must
    // then be left alone.
    if (!IsAlive()) return;
    Item& it = items_[p.item];
    // A request made at generation 3 is dropped if the object was despawned early and spawned
    // again, since its slot then says 4.
    if (it.spawned && it.generation == p.generation && it.object) DespawnItem(p.item);
  }
  due.clear();
  dueScratch_.swap(due);
}

std::vector<GameObject*> SpawnPool::spawned() const {
  std::vector<GameObject*> out;
  out.reserve(spawned_.size());
  for (const auto& r : spawned_)
    if (GameObject* go = r.get()) out.push_back(go);
  return out;
}

int SpawnPool::SpawnedCount() const {
  int n = 0;
  for (const auto& r : spawned_)
    if (r) ++n;
  return n;
}

int SpawnPool::InstanceCount(const std::string& templateName) const {
  int t = FindTemplate(templateName);
  if (t < 0) return 0;
  int n = 0;
  for (int item : templates_[t].items)
    if (items_[item].object) ++n;
  return n;
}

// Falls when pooled objects are destroyed elsewhere, unlike createdCount_, which only rises.
int SpawnPool::InstanceCount() const {
  int n = 0;
  for (const Item& it : items_)
    if (it.object) ++n;
  return n;
}

}  // namespace engine
