#include "game/world/PopulationPrefabs.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/pool/SpawnPool.h"
#include "engine/steering/SteeringSettings.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/PoolKey.h"
#include "game/foundation/Tag.h"
#include "game/world/House.h"
#include "game/world/HumanBehavior.h"
#include "game/world/HumanSteeringAgent.h"
#include "game/world/SpawnerLevelHuman.h"
#include "game/world/StrollBehavior.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kHumanRadius = 0.35f, kHumanHeight = 1.7f;
constexpr float kHumanWalkSpeed = 2.5f;  // a stroll; the horde runs at 7.5 and more
constexpr float kHumanTurnForce = 10.0f;

std::shared_ptr<engine::Material> Look(const char* name, int r, int g, int b) {
  return std::make_shared<engine::Material>(engine::Color::FromRGB(r, g, b),
                                            engine::Material::RenderMode::Opaque, name);
}

// Humans: skin and shirt colours that no zombie or soldier wears; stunned ones turn pale.
const std::shared_ptr<engine::Material>& WalkingHumanLook() {
  static const auto m = Look("Human", 245, 200, 120);
  return m;
}
const std::shared_ptr<engine::Material>& StunnedHumanLook() {
  static const auto m = Look("Stunned Human", 150, 200, 255);
  return m;
}
const std::shared_ptr<engine::Material>& StarsLook() {
  static const auto m = Look("Stun Stars", 255, 235, 40);
  return m;
}
// Houses by level, from the small cottages to the big blocks.
const std::shared_ptr<engine::Material>& HouseLook(int level) {
  static const std::shared_ptr<engine::Material> looks[5] = {
      Look("House", 225, 205, 170), Look("House", 205, 170, 140), Look("House", 185, 150, 150),
      Look("House", 160, 160, 185), Look("House", 140, 140, 150)};
  return looks[std::clamp(level, 1, 5) - 1];
}

engine::MeshRenderer* Draw(GameObject& go, engine::PrimitiveType shape, Vector3 size,
                           Vector3 offset, const std::shared_ptr<engine::Material>& look) {
  auto* r = go.AddComponent<engine::MeshRenderer>(shape, size, offset);
  r->meshName = look->name;
  r->SetSharedMaterial(look);
  return r;
}

std::shared_ptr<const engine::AnimatorController> HumanAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Human");
  c->AddBool("isBlown");
  c->AddState("Walk", 1.0f, true);
  c->AddState("Blown", 1.0f, true);
  c->AddTransition("Walk", "Blown").WhenBool("isBlown", true);
  c->AddTransition("Blown", "Walk").WhenBool("isBlown", false);
  return c;
}

std::shared_ptr<engine::SteeringSettings> HumanSettings() {
  auto settings = std::make_shared<engine::SteeringSettings>();
  settings->maxSpeed = kHumanWalkSpeed;
  settings->maxForce = kHumanTurnForce;
  settings->neighborRadius = 0.0f;
  settings->AddBehavior<StrollBehavior>();
  return settings;
}

}  // namespace

void PopulationPrefabs::ConfigureLayers() {
  using engine::Physics;
  const int creep = NumberConfig::CONSTANT_CREEP_LAYER;
  const int bullet = NumberConfig::CONSTANT_BULLET_LAYER;
  const int rozidor = WorldPrefabs::kRozidorLayer;
  // What each population layer meets; it ignores every other layer.
  struct Row {
    int layer;
    std::vector<int> meets;
  };
  const Row rows[] = {
      {kHumanLayer, {0, rozidor, creep, bullet}}, {kSoldierLayer, {rozidor, creep, bullet}},
      {kSoldierReachLayer, {creep, bullet}},      {kCarLayer, {rozidor, creep, bullet}},
      {kMeteorLayer, {0, creep, bullet}},         {kInertLayer, {}},
  };
  for (const Row& row : rows) {
    for (int other = 0; other < engine::Physics::kLayerCount; ++other) {
      bool meets = false;
      for (int m : row.meets) meets |= m == other;
      Physics::IgnoreLayerCollision(row.layer, other, !meets);
    }
  }
}

engine::Prefab PopulationPrefabs::MakeHumanPrefab(engine::Prefab bloodFx) {
  static const auto controller = HumanAnimatorController();
  static const auto settings = HumanSettings();
  return engine::Prefab("Human", [bloodFx](GameObject& go) {
    go.tag = Tag::TAG_Human;
    go.layer = kHumanLayer;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kHumanRadius);
    capsule->SetHeight(kHumanHeight);
    capsule->SetCenter(Vector3(0.0f, kHumanHeight * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetFreezeRotation(true);
    auto* agent = go.AddComponent<HumanSteeringAgent>();
    agent->activeSettings = settings;
    agent->orientToVelocity = false;
    auto* animator = go.AddComponent<engine::Animator>(controller);
    auto* look = Draw(go, engine::PrimitiveType::Capsule,
                      Vector3(2 * kHumanRadius, kHumanHeight, 2 * kHumanRadius),
                      Vector3(0.0f, kHumanHeight * 0.5f, 0.0f), WalkingHumanLook());

    // Over the head of a lying human: a ring of stars at knee height beside it.
    GameObject* stars = GameObject::Create("StarStun", go.transform());
    stars->transform()->SetLocalPosition(
        Vector3(0.0f, 2 * kHumanRadius + 0.3f, kHumanHeight * 0.5f));
    Draw(*stars, engine::PrimitiveType::Cylinder, Vector3(0.9f, 0.15f, 0.9f), Vector3(0.0f),
         StarsLook());
    stars->SetActive(false);
    GameObject* text = GameObject::Create("TextDame", go.transform());
    text->transform()->SetLocalPosition(Vector3(0.0f, kHumanHeight + 0.6f, 0.0f));

    auto* human = go.AddComponent<HumanBehavior>();
    human->bloodFx = bloodFx;
    human->anim = animator;
    human->starStun = stars;
    human->textDamePosition = text->transform();
    human->physicsSteeringAgentRef = agent;
    human->bodyRef = body;
    human->colliderRef = capsule;
    human->bodyLook = look;
    human->walkingLook = WalkingHumanLook();
    human->stunnedLook = StunnedHumanLook();
  });
}

engine::Transform* PopulationPrefabs::MakeSpawnPoint(const std::string& name, Vector3 at,
                                                     engine::Transform* parent) {
  GameObject* point = GameObject::Create(name, parent);
  point->transform()->SetPosition(at);
  return point->transform();
}

SpawnerLevelHuman* PopulationPrefabs::BuildHumans(GameObject* gameplayController,
                                                  engine::Transform* rozidor,
                                                  const std::vector<Vector3>& spawnPoints,
                                                  UpdateCheckListListener* optimizeListener,
                                                  engine::Prefab bloodFx, int preload) {
  engine::Prefab human = MakeHumanPrefab(bloodFx);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_POOLHUMAN)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLHUMAN);
  pool->AddTemplate(human, preload);

  auto* spawner = gameplayController->AddComponent<SpawnerLevelHuman>();
  spawner->rozidorVudu = rozidor;
  spawner->objectToPoolArr = {human};
  spawner->optimizeListener = optimizeListener;
  engine::Transform* points = GameObject::Create("Human Spawn Points")->transform();
  int n = 0;
  for (const Vector3& at : spawnPoints)
    spawner->positionList.emplace_back(
        MakeSpawnPoint("Human Point " + std::to_string(++n), at, points));
  return spawner;
}

House* PopulationPrefabs::BuildHouse(const std::string& name, Vector3 at, Vector3 size,
                                     int houseLevel, SpawnerLevelHuman* humanSpawner) {
  GameObject* go = GameObject::Create(name);
  go->tag = Tag::TAG_House;
  go->transform()->SetPosition(Vector3(at.x, at.y + size.y * 0.5f, at.z));
  go->AddComponent<engine::BoxCollider>()->SetSize(size);
  Draw(*go, engine::PrimitiveType::Box, size, Vector3(0.0f), HouseLook(houseLevel));
  House* house = MakeHouseDestructible(go, houseLevel);
  house->humanSpawnerRef = humanSpawner;
  return house;
}

House* PopulationPrefabs::MakeHouseDestructible(GameObject* house, int houseLevel) {
  auto* h = house->AddComponent<House>();
  h->houseLevel = houseLevel;
  return h;
}
