/*
 * Runs the throw cycle in two halves. Update counts time and calls ShootAnim, which marks zombies
 * of the spawner's live list, stores them in bulletList and raises isReloadding. ActualShoot,
 * reached through the animation or directly when there is none, turns the surviving picks into
 * bullets and lowers the flag. Between the halves zombies can die or be respawned, so each pick is
 * tested again before it is used.
 */
#include "game/world/Shooting.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/Tag.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/Bullet.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/Zombie.h"

namespace {

// A zombie already picked for this throw is unstopable and fails here, so it cannot fill two
// slots.
bool Eligible(const Zombie* z) {
  return z && !z->isUnstopable && !z->isDead() &&
         (z->myState == ZombieState::BrandNew || z->myState == ZombieState::Homing);
}

// Still the zombie that was picked: not handed back (a respawn clears the mark), not thrown or
// dead since.
bool StillPicked(const Zombie* z) {
  return z && z->gameObject()->activeInHierarchy() && z->isUnstopable && !z->isDead() &&
         z->myState != ZombieState::Bullet;
}

}  // namespace

void Shooting::Awake() {
  fireRate = 0.0f;
  if (const DataInGameHandler* data = DataInGameHandler::Instance())
    fireRate = data->upgradeValueArr[UpgradeKey::FIRE_RATE];
  bulletList.fill(nullptr);
  isReloadding = false;
  zProgressYellow = NumberConfig::CONSTANT_ZOMBIEPROGRESS_YELLOW;
  zProgressRed = NumberConfig::CONSTANT_ZOMBIEPROGRESS_RED;
  FindSpawner();
}

// The leader may be built before the level's controller object; look again at start.
void Shooting::Start() {
  if (!zombieList) FindSpawner();
}

bool Shooting::FindSpawner() {
  engine::GameObject* controller = engine::GameObject::FindWithTag(Tag::TAG_Gameplay_Controller);
  SpawnerZombie* spawner = controller ? controller->GetComponent<SpawnerZombie>() : nullptr;
  zombieSpawn = spawner;
  zombieList = spawner ? &spawner->getZombieSmallList() : nullptr;
  return spawner != nullptr;
}

void Shooting::Update() {
  time += engine::Time::deltaTime;
  if (time >= fireRate && !isReloadding) {
    // Reset before the attempt, so an attempt that finds nothing to throw also waits a full
    // fireRate. Time keeps running during a throw: if the animation outlasts fireRate, the next
    // attempt follows as soon as the flag drops.
    time = 0.0f;
    ShootAnim();
  }
}

// Both limits are inclusive: a horde of exactly CONSTANT_ZOMBIEPROGRESS_YELLOW still throws 1, and
// one zombie more makes it 3.
int Shooting::PickCount(int32_t n) {
  if (n <= NumberConfig::CONSTANT_ZOMBIEPROGRESS_YELLOW) return 1;
  if (n <= NumberConfig::CONSTANT_ZOMBIEPROGRESS_RED) return 3;
  return 5;
}

void Shooting::ShootAnim() {
  bulletList.fill(nullptr);
  // zombieList points into the spawner, so a spawner that is gone must be looked up again before
  // the list is read.
  if (!zombieSpawn && !FindSpawner()) return;
  if (zombieList->empty()) return;
  const int picks = PickCount(zombieSpawn->GetZombiesCount());
  for (int k = 0; k < picks; ++k) {
    Zombie* z = GetBulletZombieFromList();
    bulletZombie = z;
    if (!z) {
      // Not thrown after all: the zombies picked so far go back to the horde unmarked, or they
      // would stay invulnerable and never be thrown again.
      ReleasePicks();
      return;
    }
    bulletList[static_cast<size_t>(k)] = z;
  }
  if (!bulletList[0]) return;
  // Must be set before the launch below, because ActualShoot clears it; the other order would
  // block all later throws.
  isReloadding = true;
  if (rozidorVuduAnimation && rozidorVuduAnimation->controller()) {
    rozidorVuduAnimation->SetTrigger("isShooting");
  } else {
    ActualShoot();  // no throw animation to wait for
  }
}

void Shooting::ReleasePicks() {
  for (engine::Ref<Zombie>& z : bulletList) {
    // A zombie that was respawned, thrown or killed since the pick is left as it is; only a mark
    // still belonging to this throw is removed.
    if (StillPicked(z)) z->isUnstopable = false;
    z = nullptr;
  }
}

void Shooting::OnDisable() {
  if (!isReloadding) return;
  ReleasePicks();
  isReloadding = false;
}

Zombie* Shooting::GetBulletZombieFromList() {
  if (!zombieSpawn && !FindSpawner()) return nullptr;
  const std::vector<engine::GameObject*>& list = *zombieList;
  // With a single zombie the test against the last pick would refuse it every second time at best,
  // so it is skipped and the memory cleared.
  if (list.size() == 1) {
    Zombie* z = list[0] ? list[0]->GetComponent<Zombie>() : nullptr;
    if (!Eligible(z)) return nullptr;
    prevIdentity = 0;
    z->SetUnstopable();
    return z;
  }
  for (engine::GameObject* go : list) {
    Zombie* z = go ? go->GetComponent<Zombie>() : nullptr;
    if (!Eligible(z) || z->Identity() == prevIdentity) continue;
    prevIdentity = z->Identity();
    z->SetUnstopable();
    return z;
  }
  return nullptr;
}

void Shooting::ActualShoot() {
  // Counted in a pass of its own, since launching changes the state StillPicked tests and every
  // bullet needs the full count. If 3 were picked and slot 1 died, n is 2, and slots 0 and 2 still
  // launch with their own indices.
  int n = 0;
  for (Zombie* z : bulletList)
    if (StillPicked(z)) ++n;
  for (size_t i = 0; i < bulletList.size(); ++i) {
    Zombie* z = bulletList[i];
    if (!StillPicked(z)) continue;
    z->SetMyState(ZombieState::Bullet, static_cast<int>(i));
    if (z->bulletReference) z->bulletReference->SetThrowDamage(n);
  }
  isReloadding = false;
}
