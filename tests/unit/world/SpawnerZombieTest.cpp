// The zombie spawner: numbering, the cap, the live list and what it reports.
#include "WorldFixture.h"
#include "game/world/CustomPhysicSteeringZombieAgent.h"
#include "game/world/UpdateCheckListListener.h"

// Checks the bookkeeping of the horde spawner: which number and formation slot a zombie gets, when
// a spawn is refused, and what the level controller and the culling listener are told. The
// fixture's Spawn wraps SpawnOne and returns the last entry of the live list, or null when the
// list did not grow. Zombies leave through DespawnOne, through their own culling call or by
// hitting a mission point, and FakeLevel logs each reported change. Pooled objects come back as
// new zombies, so several tests spawn again after a hand-back and look for state left over.
class SpawnerZombieTest : public WorldTest {};

TEST_F(SpawnerZombieTest, ZombiesAreNumberedFromElevenInSpawnOrderAndCountedOnTheHud) {
  BuildLevel();
  Zombie* a = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  Zombie* b = Spawn(Vector3(2.0f, 0.0f, 10.0f));
  EXPECT_EQ(a->Identity(), 11);
  EXPECT_EQ(b->Identity(), 12);
  EXPECT_EQ(spawner->getZombieSmallList(),
            (std::vector<engine::GameObject*>{a->gameObject(), b->gameObject()}));
  EXPECT_EQ(level->changes, (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(spawner->GetZombiesCount(), 2);
  spawner->DespawnOne(a->gameObject());
  EXPECT_EQ(level->changes.back(), -1);
  // A respawned object is a new zombie with the next number.
  Zombie* c = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // Number 11 is free again by now but is not reused: 11 and 12 were given out, so the next is 13.
  EXPECT_EQ(c->Identity(), 13);
  EXPECT_EQ(spawner->getZombieSmallList().front(), b->gameObject());
}

TEST_F(SpawnerZombieTest, ALevelStartsNumberingAgainAtEleven) {
  BuildLevel();
  Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // Switching the spawner off and on stands for a new level; without the restart the next zombie
  // would be number 12.
  spawner->SetEnabled(false);
  spawner->SetEnabled(true);
  EXPECT_EQ(Spawn(Vector3(2.0f, 0.0f, 10.0f))->Identity(), 11);
}

TEST_F(SpawnerZombieTest, The301stConversionMakesNoZombie) {
  // The pool is preloaded with as many objects as the cap allows, so a later rise in the created
  // count could only come from the refused spawn.
  BuildLevel(SpawnerZombie::kMaxZombies);
  for (int i = 0; i < SpawnerZombie::kMaxZombies; ++i)
    spawner->SpawnOne(Vector3(float(i % 20) * 2.0f, 0.0f, float(i / 20) * 2.0f + 10.0f),
                      engine::Math::Identity());
  ASSERT_EQ(spawner->getZombieSmallList().size(), 300u);
  const auto* pool = engine::PoolManager::TryGetPool("FlockPool");
  const int created = pool->createdCount();
  spawner->SpawnOne(Vector3(0.0f, 0.0f, -10.0f), engine::Math::Identity());
  EXPECT_EQ(spawner->getZombieSmallList().size(), 300u);
  EXPECT_EQ(level->count, 300);
  EXPECT_EQ(pool->SpawnedCount(), 300);
  EXPECT_EQ(pool->createdCount(), created);  // the warm pool made none for the refused one
  // The field holds the last number given: the first zombie is 11, so the 300th is 310, and the
  // refused spawn uses up no number.
  EXPECT_EQ(spawner->identity, 310);
}

TEST_F(SpawnerZombieTest, HandingBackAnObjectOutsideTheHordeChangesNothing) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  spawner->DespawnOne(z->gameObject());
  spawner->DespawnOne(
      z->gameObject());  // twice: e.g. a death that ends after a mission point took it
  spawner->DespawnOne(rozidor);
  spawner->DespawnOne(nullptr);
  // The log is compared as well as the count, because FakeLevel ignores a -1 at zero and the count
  // alone would hide a second report.
  EXPECT_EQ(level->changes, (std::vector<int32_t>{1, -1}));
  EXPECT_EQ(level->count, 0);
}

TEST_F(SpawnerZombieTest, CullingListHearsEverySpawnAndHandBack) {
  BuildLevel();
  auto* listener = engine::GameObject::Create("Optimize")->AddComponent<UpdateCheckListListener>();
  spawner->optimizeListener = listener;
  std::vector<std::pair<int32_t, engine::Transform*>> heard;
  listener->OnUpdateNonStaticOptimize.Subscribe(std::function<void(int32_t, engine::Transform*)>(
      [&](int32_t action, engine::Transform* t) { heard.emplace_back(action, t); }));
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  z->DespawnOutSideCameraView();
  ASSERT_EQ(heard.size(), 2u);
  // The action code is 1 for a spawn and 2 for a hand-back, here one that starts from the zombie's
  // own culling call.
  EXPECT_EQ(heard[0], std::make_pair(1, z->transform()));
  EXPECT_EQ(heard[1], std::make_pair(2, z->transform()));
  EXPECT_FALSE(listener->OnUpdatePoolOptimize.HasListeners());
}

TEST_F(SpawnerZombieTest, WithoutALevelControllerTheHordeCountIsTheLiveList) {
  BuildLevel(8, /*withLevel=*/false);
  Spawn(Vector3(0.0f, 0.0f, 10.0f));
  Spawn(Vector3(2.0f, 0.0f, 10.0f));
  EXPECT_EQ(spawner->GetZombiesCount(), 2);
}

TEST_F(SpawnerZombieTest, RespawnedZombieFromAMissionPointInFlightIsNotInvulnerable) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  engine::GameObject* truck = Box("Collect Mission", Vector3(0.0f, 1.0f, 60.0f), Vector3(4.0f));
  truck->AddComponent<FakeMissionPoint>();
  z->SetUnstopable();
  z->SetMyState(ZombieState::Bullet, 0);
  ASSERT_TRUE(z->didILaunched);
  z->bulletReference->OnCollisionEnter(ContactWith(truck));
  ASSERT_FALSE(z->gameObject()->activeSelf());

  Zombie* again = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // The checks below mean something only if the pool returns the very object that was taken in
  // mid-flight, with its flight flags set.
  ASSERT_EQ(again, z);  // the same pooled object
  EXPECT_FALSE(again->isUnstopable);
  EXPECT_FALSE(again->didILaunched);
  EXPECT_EQ(again->GetMyState(), ZombieState::BrandNew);
  EXPECT_EQ(again->gameObject()->layer, 10);
  EXPECT_TRUE(again->flockPathReference->enabled());
  // Health starts at 3, so one point leaves 2; a zombie still marked isUnstopable from the flight
  // would keep all 3.
  again->DecreaseZombieHitPoint(1);
  EXPECT_EQ(again->hitPoint, 2);
  EXPECT_EQ(shooting->GetBulletZombieFromList(), again);
}

TEST_F(SpawnerZombieTest, EachZombieGetsTheLowestFreeFormationSlot) {
  BuildLevel();
  auto slot = [](Zombie* z) {
    return z->GetComponent<CustomPhysicSteeringZombieAgent>()->formationSlot;
  };
  Zombie* a = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  Zombie* b = Spawn(Vector3(2.0f, 0.0f, 10.0f));
  Zombie* c = Spawn(Vector3(4.0f, 0.0f, 10.0f));
  EXPECT_EQ((std::vector<int>{slot(a), slot(b), slot(c)}), (std::vector<int>{0, 1, 2}));
  // Slot 1 is freed before slot 0, so handing slots out in the order of their release would give 1
  // first, not 0.
  spawner->DespawnOne(b->gameObject());
  spawner->DespawnOne(a->gameObject());
  EXPECT_EQ(slot(Spawn(Vector3(0.0f, 0.0f, 10.0f))), 0);
  EXPECT_EQ(slot(Spawn(Vector3(2.0f, 0.0f, 10.0f))), 1);
  // Slots 0 and 1 are taken again and the third zombie still holds 2, so the next free one is 3.
  EXPECT_EQ(slot(Spawn(Vector3(6.0f, 0.0f, 10.0f))), 3);
}

TEST_F(SpawnerZombieTest, FormationSlotsBeyondTheGamesHordeLieBehindTheSteeringPoint) {
  constexpr float kStep = 0.013f;
  constexpr int kShared = CustomPhysicSteeringZombieAgent::kSharedSlots;
  EXPECT_EQ(kShared, SpawnerZombie::kMaxZombies);
  for (int k : {0, 1, kShared - 1})
    EXPECT_EQ(CustomPhysicSteeringZombieAgent::FormationOffset(k, kStep), Vector3(0.0f)) << k;
  // Starting below zero lets the first length pass; after that each sampled slot must lie farther
  // out than the one before.
  float last = -1.0f;
  for (int k : {kShared, kShared + 1, kShared + 10, 2999}) {
    const Vector3 o = CustomPhysicSteeringZombieAgent::FormationOffset(k, kStep);
    EXPECT_LE(o.z, 0.0f) << k;
    EXPECT_GT(glm::length(o), last) << k;
    last = glm::length(o);
  }
  EXPECT_EQ(CustomPhysicSteeringZombieAgent::FormationOffset(-1, kStep), Vector3(0.0f));
  EXPECT_EQ(CustomPhysicSteeringZombieAgent::FormationOffset(5, 0.0f), Vector3(0.0f));
}
