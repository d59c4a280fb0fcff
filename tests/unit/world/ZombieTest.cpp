// A horde zombie: born step, hits, death, knock-back, police cars and mission points.
#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/foundation/NumberConfig.h"
#include "game/world/SkinRenderer.h"
#include "game/world/ZombieSkin.h"

// Drives single zombies through a small built level and checks what they do to hit points,
// steering, the level count and the recorded feedback. Each test builds the level first, spawns
// its zombies, then either calls a zombie method directly or lets frames run so that physics and
// timers act. Zombie state is read straight from the object, while sounds, texts and effects are
// read from the fixture's recorders. Stats or skin data that a test changes are set before the
// level is built.
class ZombieTest : public WorldTest {};

// 3.9 tells truncation from rounding: cutting the fraction gives 3, rounding would give 4.
TEST_F(ZombieTest, BornStepGivesTheHealthStatsIntegerPartAndAWalkingHordeMember) {
  SetStats(Stats{.health = 3.9f});
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  ASSERT_NE(z, nullptr);
  EXPECT_EQ(z->hitPoint, 3);
  EXPECT_EQ(z->GetMyState(), ZombieState::BrandNew);
  EXPECT_EQ(z->gameObject()->layer, NumberConfig::CONSTANT_CREEP_LAYER);
  EXPECT_EQ(z->gameObject()->tag, "Flock");
  EXPECT_TRUE(z->flockPathReference->enabled());
  EXPECT_FALSE(z->didILaunched || z->isUnstopable || z->isDead());
  EXPECT_FALSE(z->trailRendererReference->activeSelf());
  EXPECT_EQ(z->madCarDamage, 2);  // 2 × MadCarDamage 1
  // Two separate references are wired at birth: the target is rozidor's transform, while the
  // steering follows the leader's steering point.
  EXPECT_EQ(z->leaderTargetReference.get(), rozidor->transform());
  EXPECT_EQ(z->flockPathReference->leaderSteeringPoint.get(), leader->GetSteeringPoint());
}

TEST_F(ZombieTest, HitBelowItsHitPointsShowsTheNumberAndBlood) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // An empty prefab is enough, because the effect is counted by its name.
  z->bloodFx = engine::Prefab("Blood", [](engine::GameObject&) {});
  z->DecreaseZombieHitPoint(1);
  EXPECT_EQ(z->hitPoint, 2);
  EXPECT_EQ(feedback->damages, std::vector<int>{1});
  EXPECT_EQ(feedback->EffectCount("Blood"), 1);
  EXPECT_FALSE(z->isDead());
}

// The hit of 5 exceeds the 3 hit points, so it would kill if the unstoppable flag did not stop it
// before any subtraction. The blood prefab is set so that an empty effect list proves the early
// exit and not a missing prefab.
TEST_F(ZombieTest, PickedOrFlyingZombieIgnoresHitsWithoutBloodOrText) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  z->bloodFx = engine::Prefab("Blood", [](engine::GameObject&) {});
  z->SetUnstopable();
  z->DecreaseZombieHitPoint(5);
  EXPECT_EQ(z->hitPoint, 3);
  EXPECT_TRUE(feedback->damages.empty());
  EXPECT_TRUE(feedback->effects.empty());
  EXPECT_FALSE(z->isDead());
}

TEST_F(ZombieTest,
       DyingZombieTellsOnceSinksAfterTwoAndAHalfSecondsAndLeavesTheCountAtThreeAndAHalf) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 10.0f));
  // A second zombie stays alive, so the removal shows as a drop from 2 to 1 and not as an empty
  // horde.
  Spawn(Vector3(5.0f, 0.0f, 10.0f));
  RunFor(0.5);  // settled on the ground
  ASSERT_EQ(level->count, 2);
  const float groundY = z->transform()->position().y;
  // Taken before the hit, so every delay below counts from the moment of death.
  const float hitAt = engine::Time::time;
  z->DecreaseZombieHitPoint(3);
  // Must not restart the death: the message and the sound are still expected once, here and after
  // the removal.
  z->DecreaseZombieHitPoint(2);  // a second hit on the dying zombie
  EXPECT_TRUE(z->isDead());
  EXPECT_EQ(feedback->dieMessages, 1);
  EXPECT_EQ(Played("Zombie Death"), 1);
  EXPECT_FALSE(z->flockPathReference->enabled());
  EXPECT_TRUE(z->bodyReference->isKinematic());
  EXPECT_TRUE(z->animation->GetBool("isDead"));

  // Steps whole frames and stops on the first one at or past t seconds after the hit, so it may
  // overshoot by part of a frame. The checks sit 0.05 s either side of the 2.5 s and 3.5 s marks
  // to leave room for that.
  auto runUntil = [&](float t) {
    while (engine::Time::time - hitAt < t) Frames(1);
  };
  runUntil(2.45f);
  EXPECT_NEAR(z->transform()->position().y, groundY, 1e-3f);
  runUntil(3.0f);
  EXPECT_LT(z->transform()->position().y, groundY - 0.5f);
  runUntil(3.45f);
  EXPECT_EQ(spawner->getZombieSmallList().size(), 2u);  // still counted while it sinks
  EXPECT_EQ(level->count, 2);
  runUntil(3.55f);
  EXPECT_EQ(spawner->getZombieSmallList().size(), 1u);
  EXPECT_EQ(level->count, 1);
  EXPECT_FALSE(z->gameObject()->activeSelf());
  // The death made the body kinematic; the removal has to undo it along with deactivating the
  // object.
  EXPECT_FALSE(z->bodyReference->isKinematic());
  EXPECT_EQ(feedback->dieMessages, 1);
  EXPECT_EQ(Played("Zombie Death"), 1);
}

TEST_F(ZombieTest, KnockBackMovesTheZombieBackwardByThePartOfTheThrowForce) {
  BuildLevel();
  // Both distances equal part × 75: 0.125 × 75 = 9.375 and 0.05 × 75 = 3.75. Two parts show that
  // the distance scales with the argument.
  struct Case {
    float part;
    float distance;
  } cases[] = {{0.125f, 9.375f}, {0.05f, 3.75f}};
  float x = -20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    Zombie* z = Spawn(Vector3(x, 0.0f, 40.0f));
    x += 40.0f;
    // Steering would add its own movement to the measured distance.
    z->flockPathReference->SetEnabled(false);  // stands still, facing +z
    RunFor(0.3);
    const Vector3 start = z->transform()->position();
    const float t0 = engine::Time::time;
    z->OnCrashAddForce(c.part);
    EXPECT_FALSE(z->flockPathReference->enabled());
    while (engine::Time::time - t0 < 0.8f) Frames(1);
    const Vector3 moved = z->transform()->position() - start;
    EXPECT_NEAR(moved.z, -c.distance, 0.01f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    EXPECT_FALSE(z->flockPathReference->enabled());
    while (engine::Time::time - t0 < 1.05f) Frames(1);
    EXPECT_TRUE(z->flockPathReference->enabled());  // back in the horde after 1 s
  }
}

// Each half breaks one condition alone: first no hit points on an active zombie, then 3 hit points
// on an inactive one.
TEST_F(ZombieTest, KnockBackNeedsHitPointsAndAnActiveZombie) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  z->hitPoint = 0;
  z->OnCrashAddForce(0.125f);
  EXPECT_TRUE(z->flockPathReference->enabled());
  z->hitPoint = 3;
  z->gameObject()->SetActive(false);
  z->OnCrashAddForce(0.125f);  // no routine on an inactive object, and no error
}

// The knock-back would switch steering on again after 1 s. The kill comes while it is pending, and
// 1.2 s runs past that moment but stops well before the dead zombie is removed at 3.5 s.
TEST_F(ZombieTest, DeadZombieIsNotRevivedByTheEndOfItsKnockBack) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  z->OnCrashAddForce(0.05f);
  z->DecreaseZombieHitPoint(3);
  RunFor(1.2);
  EXPECT_TRUE(z->isDead());
  EXPECT_FALSE(z->flockPathReference->enabled());
}

// The car deals 2. Knock-back follows only if 2 is less than what remains after the hit, so 3 - 2
// = 1 gives none and 5 - 2 = 3 does.
TEST_F(ZombieTest, PoliceCarHurtsAndKnocksBackOnlyWhenTheZombieSurvivesTheNextHitToo) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  engine::GameObject* carObject = Box("Car", Vector3(0.0f, 1.0f, 30.8f), Vector3(2.0f, 2.0f, 1.0f));
  auto* car = carObject->AddComponent<FakeCar>();
  car->mad = true;
  z->flockPathReference->SetEnabled(false);
  // Three frames of touching still cost 2 points once, since damage belongs to the start of the
  // contact.
  Frames(3);                                                // the real contact
  EXPECT_EQ(z->hitPoint, 1);                                // 3 - 2
  EXPECT_FALSE(engine::Tween::IsTweening(z->transform()));  // 2 < 1 is false: no knock-back
  z->OnCollisionEnter(ContactWith(carObject));
  EXPECT_TRUE(z->isDead());
  z->OnCollisionEnter(ContactWith(carObject));  // dead: ignored
  // 1 - 2 = -1: hit points are not clamped at zero, and the ignored third contact would have made
  // it -3.
  EXPECT_EQ(z->hitPoint, -1);

  Zombie* strong = Spawn(Vector3(10.0f, 0.0f, 30.0f));
  strong->hitPoint = 5;
  strong->OnCollisionEnter(ContactWith(carObject));
  EXPECT_EQ(strong->hitPoint, 3);
  EXPECT_TRUE(engine::Tween::IsTweening(strong->transform()));  // 2 < 3: knocked back

  car->mad = false;  // a civilian car does not hurt
  Zombie* other = Spawn(Vector3(20.0f, 0.0f, 30.0f));
  other->OnCollisionEnter(ContactWith(carObject));
  EXPECT_EQ(other->hitPoint, 3);
}

// Handing a zombie to a free point takes it off the list and the count at once, without the delay
// that a death has.
TEST_F(ZombieTest, FreeMissionPointTakesTheZombieOutOfTheHordeABusyOneLeavesIt) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  engine::GameObject* truck = Box("Collect Mission", Vector3(0.0f, 1.0f, 40.0f),
                                  Vector3(4.0f, 2.0f, 4.0f), /*trigger=*/true);
  auto* point = truck->AddComponent<FakeMissionPoint>();
  point->busy = true;
  z->SolveEscapeMission(truck);
  EXPECT_EQ(point->received, 0);
  EXPECT_EQ(level->count, 1);

  point->busy = false;
  z->flockPathReference->SetEnabled(false);
  // One unit from the box centre at z = 40, so the zombie overlaps the trigger. Steering is off,
  // so it stays there.
  z->transform()->SetPosition(Vector3(0.0f, 0.0f, 39.0f));  // walks into the trigger
  Frames(3);
  EXPECT_EQ(point->received, 1);
  EXPECT_EQ(level->count, 0);
  EXPECT_TRUE(spawner->getZombieSmallList().empty());
  EXPECT_FALSE(z->gameObject()->activeSelf());
}

// Both handlers are called by hand and the boxes stand 50 units away, so no real contact can
// interfere. With the launched flag set, the mad car's 2 damage must not turn 3 into 1.
TEST_F(ZombieTest, ContactsWhileFlyingBelongToTheBullet) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  engine::GameObject* truck = Box("Collect Mission", Vector3(50.0f, 1.0f, 0.0f), Vector3(1.0f));
  auto* point = truck->AddComponent<FakeMissionPoint>();
  engine::GameObject* carObject = Box("Car", Vector3(-50.0f, 1.0f, 0.0f), Vector3(1.0f));
  carObject->AddComponent<FakeCar>()->mad = true;
  z->didILaunched = true;
  z->OnTriggerEnter(truck->GetComponent<engine::Collider>());
  z->OnCollisionEnter(ContactWith(carObject));
  EXPECT_EQ(point->received, 0);
  EXPECT_EQ(z->hitPoint, 3);
}

TEST_F(ZombieTest, SkinDressesEveryZombieThroughTheSharedMaterial) {
  ArtAsset mesh{"mesh_3", 0x00FF00}, texture{"tex_3", 0xFF0000};
  DataInGameHandler::Instance()->SkinMesh = &mesh;
  DataInGameHandler::Instance()->SkinTexture = &texture;
  BuildLevel();
  Zombie* a = Spawn(Vector3(0.0f, 0.0f, 30.0f));
  Zombie* b = Spawn(Vector3(3.0f, 0.0f, 30.0f));
  Frames(1);
  for (Zombie* z : {a, b}) {
    SkinRenderer* renderer = z->GetComponent<ZombieSkin>()->skinReference;
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->sharedMesh, &mesh);
    EXPECT_EQ(renderer->sharedMaterial->GetTexture("_BaseMap"), &texture);
  }
  EXPECT_EQ(a->GetComponent<ZombieSkin>()->skinReference->sharedMaterial,
            b->GetComponent<ZombieSkin>()->skinReference->sharedMaterial);
  // What the window draws: both bodies in the skin's red, through one look.
  auto look = [](Zombie* z) {
    return z->GetComponent<ZombieSkin>()
        ->skinReference->GetComponent<engine::MeshRenderer>()
        ->sharedMaterial();
  };
  ASSERT_NE(look(a), nullptr);
  EXPECT_EQ(look(a), look(b));
  EXPECT_EQ(look(a)->DrawColor(), engine::Color::FromRGB(255, 0, 0));
}

// Walking in the horde a zombie keeps to the ground's top without a contact there and is one of
// the crowd: the packed horde neither pushes it in nor lifts it. Thrown it leaves the crowd but
// keeps to the ground's top: it flies under gravity, comes down on the plane and lies there, and
// back home it walks on it in the crowd again. Knocked back or dying it meets the ground and the
// horde as colliders again.
TEST_F(ZombieTest, WalkingOrThrownZombieKeepsToTheGroundAndMeetsItWhenKnockedBackOrDying) {
  BuildLevel(40);
  const engine::Collider* ground =
      engine::GameObject::FindWithTag(Tag::TAG_Ground)->GetComponent<engine::Collider>();
  std::vector<Zombie*> horde = SpawnMany(40);
  leader->SetIsFirstGamePlayTouch(true);
  level->touch = Vector3(0.0f, 1.0f, 0.0f);  // the leader runs ahead; the horde packs behind him
  float lowest = 1.0f, highest = -1.0f;
  for (int i = 0; i < 150; ++i) {
    Frames(1);
    for (Zombie* z : horde) {
      ASSERT_EQ(z->bodyReference->floor(), ground);
      ASSERT_TRUE(z->bodyReference->crowd());
      lowest = std::min(lowest, z->transform()->position().y);
      highest = std::max(highest, z->transform()->position().y);
    }
  }
  EXPECT_EQ(lowest, 0.0f);
  EXPECT_EQ(highest, 0.0f);
  for (Zombie* z : horde) EXPECT_EQ(z->bodyReference->velocity().y, 0.0f);

  // Thrown: off the plane under gravity, then down on it and lying there.
  Zombie* thrown = horde[0];
  level->touch = Vector3(0.0f);
  thrown->SetMyState(ZombieState::Bullet, 0);
  EXPECT_EQ(thrown->bodyReference->floor(), ground);
  EXPECT_FALSE(thrown->bodyReference->crowd());
  RunFor(0.3);
  EXPECT_GT(thrown->transform()->position().y, 0.3f);
  RunFor(1.5);  // landed a second after the throw, and gliding on (not yet off the ground's edge)
  EXPECT_NEAR(thrown->transform()->position().y, 0.0f, 1e-3f);  // on the plane, within its slack
  EXPECT_EQ(thrown->bodyReference->velocity().y, 0.0f);
  // Home again from above the ground: it falls to the plane and stays on it.
  thrown->transform()->SetPosition(thrown->transform()->position() + Vector3(0.0f, 2.0f, 0.0f));
  thrown->SetMyState(ZombieState::Homing, -1);
  EXPECT_EQ(thrown->bodyReference->floor(), ground);
  EXPECT_TRUE(thrown->bodyReference->crowd());
  RunFor(0.2);
  EXPECT_GT(thrown->transform()->position().y, 0.5f);
  RunFor(1.0);
  EXPECT_EQ(thrown->transform()->position().y, 0.0f);

  // Knocked back: the ground is a collider while it stumbles, the plane once it walks again.
  Zombie* knocked = horde[1];
  const float t0 = engine::Time::time;
  knocked->OnCrashAddForce(0.05f);
  EXPECT_EQ(knocked->bodyReference->floor(), nullptr);
  EXPECT_FALSE(knocked->bodyReference->crowd());
  while (engine::Time::time - t0 < 1.05f) Frames(1);
  EXPECT_EQ(knocked->bodyReference->floor(), ground);
  EXPECT_TRUE(knocked->bodyReference->crowd());

  Zombie* dying = horde[2];
  dying->DecreaseZombieHitPoint(dying->hitPoint);
  EXPECT_EQ(dying->bodyReference->floor(), nullptr);
  EXPECT_FALSE(dying->bodyReference->crowd());
}
