#include "game/world/WorldPrefabs.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/SpawnPool.h"
#include "engine/steering/AlignmentBehavior.h"
#include "engine/steering/ArriveBehavior.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/Neighborhood.h"
#include "engine/steering/SeparationBehavior.h"
#include "engine/steering/SteeringSettings.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/PoolKey.h"
#include "game/foundation/Tag.h"
#include "game/foundation/UpgradeKey.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/Bullet.h"
#include "game/world/CustomPhysicSteeringZombieAgent.h"
#include "game/world/PopulationPrefabs.h"
#include "game/world/ShootFSM.h"
#include "game/world/Shooting.h"
#include "game/world/SkinRenderer.h"
#include "game/world/SpawnerZombie.h"
#include "game/world/TargetController.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WanderingBehavior.h"
#include "game/world/Zombie.h"
#include "game/world/ZombieSkin.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Horde tuning. The leader runs at 7.5 × the speed stat; the horde may run 60 % faster, so a
// zombie that fell behind catches up, and it slows down as it arrives at the steering point.
constexpr float kHordeMaxSpeed = NumberConfig::CONSTANT_ZOMBIEROZIDOR_SPEED * 1.6f;
constexpr float kHordeMaxForce = 60.0f;  // a zombie reaches full speed in about 0.2 s
constexpr float kNeighborRadius = 2.0f;  // zombies react to the ones within two units
// Separation outweighs the pull to the leader, so a packed horde keeps gaps of about half a
// zombie's width (0.8) between its members instead of resting shoulder to shoulder on the bodies.
constexpr float kSeparationRadius = 1.5f;
constexpr float kSeparationWeight = 8.0f;
constexpr float kArriveSlowingRadius = 3.0f;
constexpr float kLeaderRadius = 0.5f, kLeaderHeight = 2.0f, kLeaderHover = 0.05f;
constexpr float kZombieRadius = 0.4f, kZombieHeight = 1.8f;
// Where the horde gathers: just behind the leader, on the ground.
constexpr Vector3 kSteeringPointOffset{0.0f, 0.0f, -2.5f};
// Beyond the game's 300, each zombie heads for its own slot in a half disc behind the steering
// point, so a bigger horde spreads instead of piling up on one point (which packs it ever
// tighter as it grows). Slot k lies (k + 0.5) × this far out.
constexpr float kFormationStep = 0.013f;
// Fire points: in front of the leader at shoulder height, fanned out, tilted 4° up so a throw
// carries some 60 units before it lands.
constexpr float kFireHeight = 1.5f, kFireForward = 0.9f, kFirePitch = -4.0f;
constexpr float kFireYaw[Shooting::kMaxBullets] = {0.0f, -15.0f, 15.0f, -30.0f, 30.0f};

// The look of the leader and the horde: one shared material each.
const std::shared_ptr<engine::Material>& RozidorMaterial() {
  static const auto m = std::make_shared<engine::Material>(
      engine::Color::FromRGB(140, 60, 200), engine::Material::RenderMode::Opaque, "Rozidor");
  return m;
}

const std::shared_ptr<engine::Material>& ZombieMaterial() {
  static const auto m = std::make_shared<engine::Material>(
      engine::Color::FromRGB(90, 170, 70), engine::Material::RenderMode::Opaque, "Zombie");
  return m;
}

float SpeedValue() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  return data ? data->upgradeValueArr[UpgradeKey::SPEED_ZOMBIE] : 1.0f;
}

}  // namespace

void WorldPrefabs::ConfigureLayers() {
  using engine::Physics;
  const int creep = NumberConfig::CONSTANT_CREEP_LAYER;
  const int bullet = NumberConfig::CONSTANT_BULLET_LAYER;
  Physics::IgnoreLayerCollision(bullet, creep, true);
  Physics::IgnoreLayerCollision(bullet, bullet, true);
  Physics::IgnoreLayerCollision(bullet, kRozidorLayer, true);
  PopulationPrefabs::ConfigureLayers();
}

std::shared_ptr<engine::SteeringSettings> WorldPrefabs::MakeHordeSettings(
    engine::Transform* steeringPoint) {
  auto settings = std::make_shared<engine::SteeringSettings>();
  settings->maxSpeed = kHordeMaxSpeed;
  settings->maxForce = kHordeMaxForce;
  settings->neighborRadius = kNeighborRadius;
  auto* separation = settings->AddBehavior<engine::SeparationBehavior>();
  separation->radius = kSeparationRadius;
  separation->weight = kSeparationWeight;
  auto* arrive = settings->AddBehavior<engine::ArriveBehavior>();
  arrive->slowingRadius = kArriveSlowingRadius;
  arrive->arrivalRadius = 0.5f;
  // The agents' limit includes the speed stat; seek up to it.
  arrive->desiredSpeed = kHordeMaxSpeed * SpeedValue();
  arrive->weight = 1.0f;
  if (steeringPoint) arrive->SetTarget(steeringPoint);
  settings->AddBehavior<engine::CohesionBehavior>()->weight = 0.3f;
  settings->AddBehavior<engine::AlignmentBehavior>()->weight = 0.3f;
  auto* wander = settings->AddBehavior<WanderingBehavior>();
  wander->weight = 0.1f;
  return settings;
}

std::shared_ptr<const engine::AnimatorController> WorldPrefabs::RozidorAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Rozidor");
  c->AddTrigger("isShooting");
  c->AddState("Run", 0.8f, true);
  c->AddState("Throw", kThrowStateLength);
  c->AddTransition("Run", "Throw").WhenTrigger("isShooting");
  c->AddTransition("Throw", "Run").WithExitTime(1.0f);
  c->AddBehaviour<ShootFSM>("Throw");
  return c;
}

std::shared_ptr<const engine::AnimatorController> WorldPrefabs::ZombieAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Zombie");
  c->AddBool("isFlying");
  c->AddBool("isDead");
  c->AddTrigger("isBlown");
  c->AddState("Run", 0.7f, true);
  c->AddState("Fly", 0.5f, true);
  c->AddState("Blown", 0.75f);
  c->AddState("Dead", 1.0f);
  c->AddAnyStateTransition("Dead").WhenBool("isDead", true);
  c->AddTransition("Run", "Fly").WhenBool("isFlying", true);
  c->AddTransition("Blown", "Fly").WhenBool("isFlying", true);
  c->AddTransition("Fly", "Run").WhenBool("isFlying", false);
  c->AddTransition("Run", "Blown").WhenTrigger("isBlown");
  c->AddTransition("Blown", "Run").WithExitTime(1.0f);
  return c;
}

GameObject* WorldPrefabs::BuildRozidor(Vector3 position, engine::Quaternion rotation) {
  static const auto controller = RozidorAnimatorController();
  engine::Prefab prefab("Rozidor", [](GameObject& go) {
    go.tag = Tag::TAG_Rozidor;
    go.layer = kRozidorLayer;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kLeaderRadius);
    capsule->SetHeight(kLeaderHeight);
    capsule->SetCenter(Vector3(0.0f, kLeaderHeight * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    // He glides just above the flat city: steered by velocity alone, no ground friction.
    body->SetUseGravity(false);
    body->SetConstraints(engine::RigidbodyConstraints::FreezeRotation |
                         engine::RigidbodyConstraints::FreezePositionY);

    auto* look = go.AddComponent<engine::MeshRenderer>(
        engine::PrimitiveType::Capsule,
        Vector3(2 * kLeaderRadius, kLeaderHeight, 2 * kLeaderRadius),
        Vector3(0.0f, kLeaderHeight * 0.5f, 0.0f));
    look->meshName = "Rozidor";
    look->SetSharedMaterial(RozidorMaterial());

    GameObject* point = GameObject::Create("SteeringPoint", go.transform());
    point->transform()->SetLocalPosition(kSteeringPointOffset - Vector3(0.0f, kLeaderHover, 0.0f));

    auto* target = go.AddComponent<TargetController>();
    target->playerRozidorBody = body;
    target->rozidorSteeringPoint = point->transform();

    auto* animator = go.AddComponent<engine::Animator>(controller);
    auto* shooting = go.AddComponent<Shooting>();
    shooting->rozidorVuduAnimation = animator;
    for (int i = 0; i < Shooting::kMaxBullets; ++i) {
      GameObject* fire = GameObject::Create("FirePoint" + std::to_string(i), go.transform());
      fire->transform()->SetLocalPosition(Vector3(0.0f, kFireHeight, kFireForward));
      fire->transform()->SetLocalRotation(engine::Math::Euler(kFirePitch, kFireYaw[i], 0.0f));
      shooting->firePointList.push_back(fire->transform());
    }
  });
  return prefab.Instantiate(position + Vector3(0.0f, kLeaderHover, 0.0f), rotation);
}

engine::Prefab WorldPrefabs::MakeZombiePrefab(
    const std::shared_ptr<engine::SteeringSettings>& settings, const engine::Prefab& bloodFx,
    const engine::Prefab& impactFx) {
  static const auto controller = ZombieAnimatorController();
  auto material = std::make_shared<SkinRenderer::Material>();
  return engine::Prefab("Zombie", [settings, bloodFx, impactFx, material](GameObject& go) {
    go.tag = Tag::TAG_Flock;
    go.layer = NumberConfig::CONSTANT_CREEP_LAYER;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kZombieRadius);
    capsule->SetHeight(kZombieHeight);
    capsule->SetCenter(Vector3(0.0f, kZombieHeight * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);

    auto* agent = go.AddComponent<CustomPhysicSteeringZombieAgent>();
    agent->activeSettings = settings;
    agent->distanceFromTarget = kLeaderZoneSqr;
    agent->formationStep = kFormationStep;

    GameObject* look = GameObject::Create("Body", go.transform());
    auto* renderer = look->AddComponent<SkinRenderer>();
    renderer->sharedMaterial = material;
    // Drawn by the body, so hiding the zombie's children hides its look.
    auto* shape = look->AddComponent<engine::MeshRenderer>(
        engine::PrimitiveType::Capsule,
        Vector3(2 * kZombieRadius, kZombieHeight, 2 * kZombieRadius),
        Vector3(0.0f, kZombieHeight * 0.5f, 0.0f));
    shape->meshName = "Zombie";
    shape->SetSharedMaterial(ZombieMaterial());
    GameObject* trail = GameObject::Create("Trail", go.transform());
    trail->SetActive(false);
    GameObject* text = GameObject::Create("TextDame", go.transform());
    text->transform()->SetLocalPosition(Vector3(0.0f, kZombieHeight + 0.4f, 0.0f));

    auto* animator = go.AddComponent<engine::Animator>(controller);
    // The zombie before the bullet: a contact reaches the zombie while the flight still holds.
    auto* zombie = go.AddComponent<Zombie>();
    zombie->animation = animator;
    zombie->bloodFx = bloodFx;
    zombie->positionTextDame = text->transform();
    zombie->childList = {look};
    zombie->trailRendererReference = trail;
    zombie->flockPathReference = agent;
    zombie->bodyReference = body;
    auto* bullet = go.AddComponent<Bullet>();
    bullet->bloodFx = bloodFx;
    bullet->impactFx = impactFx;
    go.AddComponent<ZombieSkin>()->skinReference = renderer;
  });
}

SpawnerZombie* WorldPrefabs::BuildHorde(GameObject* gameplayController, engine::Transform* rozidor,
                                        UpdateCheckListListener* optimizeListener, int preload,
                                        const engine::Prefab& bloodFx,
                                        const engine::Prefab& impactFx) {
  engine::Transform* steeringPoint = nullptr;
  if (rozidor) {
    if (const TargetController* target = rozidor->GetComponent<TargetController>())
      steeringPoint = target->GetSteeringPoint();
  }
  auto* flock = GameObject::Create("Flock")->AddComponent<engine::Neighborhood>();
  flock->planar = true;
  engine::Prefab prefab = MakeZombiePrefab(
      MakeHordeSettings(steeringPoint ? steeringPoint : rozidor), bloodFx, impactFx);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_FLOCKPOOL)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_FLOCKPOOL);
  pool->AddTemplate(prefab, preload);

  auto* spawner = gameplayController->AddComponent<SpawnerZombie>();
  spawner->zombie = prefab;
  spawner->zombieRozidor = rozidor;
  spawner->optimizeListener = optimizeListener;
  spawner->flockNeighborhood = flock;
  return spawner;
}
