/*
 * Assembles the level's humans, soldiers, cars, houses and meteors from engine components. A
 * prefab here is a lambda that fills in a GameObject and holds the effect prefabs it needs by
 * value. For pooled actors a Build function makes the prefab, adds it to a SpawnPool under a
 * PoolKey name, and gives the same prefab to a spawner it adds to the gameplay controller. Houses
 * use no pool and are placed directly. ConfigureLayers sets up the collisions between the layers
 * that the prefabs assign. BuildMeteors also adds templates to the UI pool, so that pool has to
 * exist first.
 */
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
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/steering/SteeringSettings.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/PoolKey.h"
#include "game/foundation/Tag.h"
#include "game/world/Car.h"
#include "game/world/CarMadMovement.h"
#include "game/world/HPViewer.h"
#include "game/world/House.h"
#include "game/world/HumanBehavior.h"
#include "game/world/HumanSteeringAgent.h"
#include "game/world/HumanTalking.h"
#include "game/world/KeepInCameraView.h"
#include "game/world/Meteor.h"
#include "game/world/PatrolSoldier.h"
#include "game/world/Soldier.h"
#include "game/world/SpawnerLevelCar.h"
#include "game/world/SpawnerLevelHuman.h"
#include "game/world/SpawnerLevelMadCar.h"
#include "game/world/SpawnerMeteor.h"
#include "game/world/SpawnerSolider.h"
#include "game/world/StrollBehavior.h"
#include "game/world/UpdateCheckListListener.h"
#include "game/world/WorldPrefabs.h"

using engine::GameObject;
using engine::Vector3;

namespace {

// Used twice for a house: it lifts the bar above the roof, and it is part of the distance the bar
// may come down again.
constexpr float kHitPointBarAboveRoof = 1.5f;
// Collider and drawn capsule both take their size from these, so they change together: 0.7 wide
// and 1.7 tall.
constexpr float kHumanRadius = 0.35f, kHumanHeight = 1.7f;
constexpr float kHumanWalkSpeed = 2.5f;  // a stroll; the horde runs at 7.5 and more
constexpr float kHumanTurnForce = 10.0f;

// The name matters beyond the material itself, because Draw copies it into the renderer's
// meshName.
std::shared_ptr<engine::Material> Look(const char* name, int r, int g, int b) {
  return std::make_shared<engine::Material>(engine::Color::FromRGB(r, g, b),
                                            engine::Material::RenderMode::Opaque, name);
}

// Humans: skin and shirt colours that no zombie or soldier wears; stunned ones turn pale.
const std::shared_ptr<engine::Material>& WalkingHumanLook() {
  // Built on the first call and shared from then on, like the other looks below. A change made to
  // this material itself shows on everything that draws with it.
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
const std::shared_ptr<engine::Material>& SoldierLook() {
  static const auto m = Look("Soldier", 85, 95, 55);
  return m;
}
const std::shared_ptr<engine::Material>& HelmetLook() {
  static const auto m = Look("Helmet", 40, 45, 30);
  return m;
}
const std::shared_ptr<engine::Material>& CivilianCarLook() {
  static const auto m = Look("Car", 60, 120, 210);
  return m;
}
const std::shared_ptr<engine::Material>& PoliceCarLook() {
  static const auto m = Look("Police Car", 240, 240, 245);
  return m;
}
const std::shared_ptr<engine::Material>& SirenLook() {
  static const auto m = Look("Siren", 230, 30, 40);
  return m;
}
const std::shared_ptr<engine::Material>& MeteorLook() {
  static const auto m = Look("Meteor", 120, 45, 25);
  return m;
}
// Like Look, but see-through: the channels are divided down to 0..1 by hand so that an alpha can
// go with them. 255, 120, 20 becomes about 1.0, 0.47, 0.08.
std::shared_ptr<engine::Material> FadeLook(const char* name, int r, int g, int b, float a) {
  auto m = std::make_shared<engine::Material>(engine::Color(r / 255.0f, g / 255.0f, b / 255.0f, a),
                                              engine::Material::RenderMode::Fade, name);
  // Set beside the Fade mode, the same pair that MaterialExtensions::ToFadeMode writes, so that
  // the material is drawn in the transparent order.
  m->renderQueue = engine::Material::kTransparentRenderQueue;
  return m;
}
const std::shared_ptr<engine::Material>& DangerLook() {
  static const auto m = FadeLook("Danger Zone", 255, 30, 30, 0.45f);
  return m;
}
const std::shared_ptr<engine::Material>& BurningLook() {
  static const auto m = FadeLook("Burning Ground", 255, 120, 20, 0.85f);
  return m;
}
const std::shared_ptr<engine::Material>& EmberLook() {
  static const auto m = Look("Embers", 255, 215, 60);
  return m;
}
const std::shared_ptr<engine::Material>& MarkerLook() {
  static const auto m = Look("Mission Marker", 255, 60, 200);
  return m;
}

constexpr float kSoldierRadius = 0.4f, kSoldierHeight = 1.8f;
constexpr float kCarWidth = 2.0f, kCarHeight = 1.4f, kCarLength = 4.2f, kCabinHeight = 0.6f;
// How many copies of each template are asked for when it is added to its pool.
constexpr int kCarPreload = 10, kPolicePreload = 8, kSoldierPreload = 12;

// The mission marker above an actor: a downward cone, hidden unless its mission is played.
GameObject* Marker(GameObject& owner, float height);

// Adds one more renderer on every call, so a body can be put together from several shapes on one
// object, as the soldier and the cars are. Size and offset are in the object's own space. The
// renderer is returned for callers that go on to change it.
engine::MeshRenderer* Draw(GameObject& go, engine::PrimitiveType shape, Vector3 size,
                           Vector3 offset, const std::shared_ptr<engine::Material>& look) {
  auto* r = go.AddComponent<engine::MeshRenderer>(shape, size, offset);
  r->meshName = look->name;
  r->SetSharedMaterial(look);
  return r;
}

// The marker is a child of its owner and so moves with it. The caller keeps the returned pointer,
// since the object starts inactive and something has to switch it on.
GameObject* Marker(GameObject& owner, float height) {
  GameObject* marker = GameObject::Create("PulsingImg", owner.transform());
  marker->transform()->SetLocalPosition(Vector3(0.0f, height, 0.0f));
  auto* r = Draw(*marker, engine::PrimitiveType::Cone, Vector3(0.8f, 0.8f, 0.8f), Vector3(0.0f),
                 MarkerLook());
  // The half turn about X points the cone's tip down. It is applied to the renderer, so the
  // marker's transform stays unrotated.
  r->rotation = engine::Math::Euler(180.0f, 0.0f, 0.0f);
  marker->SetActive(false);
  return marker;
}

// Two states steered by one flag, with a transition each way, so the state follows "isBlown" in
// both directions. Without the second transition a human would stay in "Blown" for good.
std::shared_ptr<const engine::AnimatorController> HumanAnimatorController() {
  auto c = std::make_shared<engine::AnimatorController>("Human");
  c->AddBool("isBlown");
  c->AddState("Walk", 1.0f, true);
  c->AddState("Blown", 1.0f, true);
  c->AddTransition("Walk", "Blown").WhenBool("isBlown", true);
  c->AddTransition("Blown", "Walk").WhenBool("isBlown", false);
  return c;
}

// StrollBehavior is the one behaviour added and the neighbour radius is 0, so nothing in these
// settings makes humans flock together.
std::shared_ptr<engine::SteeringSettings> HumanSettings() {
  auto settings = std::make_shared<engine::SteeringSettings>();
  settings->maxSpeed = kHumanWalkSpeed;
  settings->maxForce = kHumanTurnForce;
  settings->neighborRadius = 0.0f;
  settings->AddBehavior<StrollBehavior>();
  return settings;
}

}  // namespace

// Goes through every pairing of a population layer with the engine's layers and writes both
// outcomes, allowed and ignored. The result therefore doesn't depend on earlier settings, and
// running it again changes nothing.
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
  // No row names another population layer, so humans, soldiers, cars and meteors pass through one
  // another. To let two of them meet, add the pair to both rows: with one entry, one row would
  // allow what the other ignores. Soldiers and cars leave out layer 0; their bodies are kinematic
  // and without gravity, so they need no ground to stand on. The inert layer's empty list makes it
  // ignore everything.
  const Row rows[] = {
      {kHumanLayer, {0, rozidor, creep, bullet}}, {kSoldierLayer, {rozidor, creep, bullet}},
      {kSoldierReachLayer, {creep, bullet}},      {kCarLayer, {rozidor, creep, bullet}},
      {kMeteorLayer, {0, creep, bullet}},         {kInertLayer, {}},
  };
  for (const Row& row : rows) {
    for (int other = 0; other < engine::Physics::kLayerCount; ++other) {
      bool meets = false;
      for (int m : row.meets) meets |= m == other;
      // The last argument says whether to ignore the pair, hence the negation.
      Physics::IgnoreLayerCollision(row.layer, other, !meets);
    }
  }
}

// The controller and the steering settings are created once and shared by every human, so they
// must not hold anything that belongs to a single one. The lambda copies bloodFx because it can
// run after this function has returned.
engine::Prefab PopulationPrefabs::MakeHumanPrefab(const engine::Prefab& bloodFx) {
  static const auto controller = HumanAnimatorController();
  static const auto settings = HumanSettings();
  return engine::Prefab("Human", [bloodFx](GameObject& go) {
    go.tag = Tag::TAG_Human;
    go.layer = kHumanLayer;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kHumanRadius);
    capsule->SetHeight(kHumanHeight);
    // Lifts the capsule by half its height, 0.85, so that it spans 0 to 1.7 and the object's
    // origin lies at the feet. The drawn capsule below uses the same offset.
    capsule->SetCenter(Vector3(0.0f, kHumanHeight * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    // Keeps contacts from tipping the capsule over.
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
    // Works out at 1.0 up (2 × 0.35 + 0.3) and 0.85 forward, clear of a body that is 0.7 thick
    // when it lies down.
    stars->transform()->SetLocalPosition(
        Vector3(0.0f, 2 * kHumanRadius + 0.3f, kHumanHeight * 0.5f));
    Draw(*stars, engine::PrimitiveType::Cylinder, Vector3(0.9f, 0.15f, 0.9f), Vector3(0.0f),
         StarsLook());
    stars->SetActive(false);
    // An empty anchor 2.3 above the feet. HumanBehavior keeps it as textDamePosition, and
    // BuildHumans has HumanTalking place its lines there too.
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
    // The renderer is handed over with both materials, so the behaviour has all it needs to change
    // the body's look.
    human->bodyLook = look;
    human->walkingLook = WalkingHumanLook();
    human->stunnedLook = StunnedHumanLook();
  });
}

// Sets the world position after parenting, so `at` holds wherever the parent stands.
engine::Transform* PopulationPrefabs::MakeSpawnPoint(const std::string& name, Vector3 at,
                                                     engine::Transform* parent) {
  GameObject* point = GameObject::Create(name, parent);
  point->transform()->SetPosition(at);
  return point->transform();
}

// The pool and the spawner receive the same prefab, so that what the spawner asks for is a
// template the pool holds. Spawn points are numbered from 1 and kept in the order given; an empty
// list still yields a spawner, but one without positions.
SpawnerLevelHuman* PopulationPrefabs::BuildHumans(GameObject* gameplayController,
                                                  engine::Transform* rozidor,
                                                  const std::vector<Vector3>& spawnPoints,
                                                  UpdateCheckListListener* optimizeListener,
                                                  const engine::Prefab& bloodFx, int preload) {
  engine::Prefab human = MakeHumanPrefab(bloodFx);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_POOLHUMAN)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLHUMAN);
  pool->AddTemplate(human, preload);
  // Spawned humans are the pool's children: one of those in sight says a line now and then.
  pool->gameObject()->AddComponent<HumanTalking>()->textPositionOf = [](GameObject* go) {
    // Falls back to the object's own transform when there is no HumanBehavior or no anchor, so the
    // callback returns a usable position for any child of the pool.
    const HumanBehavior* h = go->GetComponent<HumanBehavior>();
    return h && h->textDamePosition ? h->textDamePosition : go->transform();
  };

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

// Returns one of five materials shared by all houses of a level. Levels outside 1 to 5 are
// clamped: 0 gives the first look and 7 the fifth. The array is static, so the returned reference
// stays valid.
const std::shared_ptr<engine::Material>& PopulationPrefabs::HouseLook(int houseLevel) {
  // By level, from the small cottages to the big blocks.
  auto painted = [](int r, int g, int b) {
    // The base colour is left white and the paint is stored under kBaseMap.
    auto m = std::make_shared<engine::Material>(engine::Color::White(),
                                                engine::Material::RenderMode::Opaque, "House");
    m->SetColor(engine::Material::kBaseMap, engine::Color::FromRGB(r, g, b));
    return m;
  };
  static const std::shared_ptr<engine::Material> looks[5] = {
      painted(225, 205, 170), painted(205, 170, 140), painted(185, 150, 150),
      painted(160, 160, 185), painted(140, 140, 150)};
  return looks[std::clamp(houseLevel, 1, 5) - 1];
}

// `at` is the middle of the house's foot, while collider and mesh are centred on the object, so
// the object is raised by half the height. A house 6 tall at y = 0 has its origin at 3 and its
// roof at 6. The collider has to be added before MakeHouseDestructible, which reads the roof from
// it.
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

// Also works on a house built elsewhere, as long as the pointer isn't null. Without a BoxCollider
// the roof counts as 0 and the bar hangs 1.5 above the origin.
House* PopulationPrefabs::MakeHouseDestructible(GameObject* house, int houseLevel) {
  auto* h = house->AddComponent<House>();
  h->houseLevel = houseLevel;
  // The hit-point bar hangs a little above the roof.
  const auto* box = house->GetComponent<engine::BoxCollider>();
  // Height of the roof in the house's own space. For a centred box 6 tall it is 3, so the bar
  // hangs at 4.5; a maxDrop of the same 4.5 lets it come down to 0, the middle of the house.
  const float roof = box ? box->center().y + box->size().y * 0.5f : 0.0f;
  h->hpViewer = HPViewer::Build(house, roof + kHitPointBarAboveRoof);
  // A tall house's roof may lie above the screen or under the HUD: its bar comes down the
  // front as far as the house's middle.
  if (h->hpViewer->hpObject)
    h->hpViewer->hpObject->AddComponent<KeepInCameraView>()->maxDrop = roof + kHitPointBarAboveRoof;
  return h;
}

// A spawn point that also carries the size of its patrol box. PatrolSoldier reads the position and
// the box's half-extents back from it in SetUpPatrolSoldier.
engine::Transform* PopulationPrefabs::MakePatrolArea(const std::string& name, Vector3 center,
                                                     float halfX, float halfZ,
                                                     engine::Transform* parent) {
  engine::Transform* point = MakeSpawnPoint(name, center, parent);
  auto* box = point->gameObject()->AddComponent<engine::BoxCollider>();
  // The collider takes full sizes, hence the doubling: a halfX of 12 gives a box 24 wide, whose
  // bounds have an extent of 12 again.
  box->SetSize(Vector3(2 * halfX, 1.0f, 2 * halfZ));
  box->SetEnabled(false);  // only its bounds count
  point->gameObject()->layer = kInertLayer;
  return point;
}

// The origin is at the feet, as with the humans. Body, helmet and rifle are separate renderers on
// one object, and the explosion prefab is copied into the lambda.
engine::Prefab PopulationPrefabs::MakeSoldierPrefab(const engine::Prefab& explosion) {
  return engine::Prefab("Soldier", [explosion](GameObject& go) {
    go.tag = Tag::TAG_Soldier;
    go.layer = kSoldierLayer;
    auto* capsule = go.AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(kSoldierRadius);
    capsule->SetHeight(kSoldierHeight);
    capsule->SetCenter(Vector3(0.0f, kSoldierHeight * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    // Patrol legs move the transform with tweens. A kinematic body without gravity leaves that
    // movement alone, where a dynamic one would fall or be pushed off its leg.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    Draw(go, engine::PrimitiveType::Capsule,
         Vector3(2 * kSoldierRadius, kSoldierHeight, 2 * kSoldierRadius),
         Vector3(0.0f, kSoldierHeight * 0.5f, 0.0f), SoldierLook());
    Draw(go, engine::PrimitiveType::Sphere, Vector3(0.7f, 0.45f, 0.7f),
         Vector3(0.0f, kSoldierHeight - 0.1f, 0.0f), HelmetLook());
    // The rifle, pointing ahead.
    Draw(go, engine::PrimitiveType::Box, Vector3(0.12f, 0.12f, 1.1f),
         Vector3(0.3f, kSoldierHeight * 0.6f, 0.45f), HelmetLook());

    // The reach is a child because it needs a layer of its own: it meets creeps and bullets, but
    // not the Rozidor layer that the soldier's body meets. As a trigger it detects what enters
    // without blocking it.
    GameObject* reach = GameObject::Create("Reach", go.transform());
    reach->layer = kSoldierReachLayer;
    auto* sphere = reach->AddComponent<engine::SphereCollider>();
    sphere->SetRadius(kSoldierReach);
    sphere->SetCenter(Vector3(0.0f, kSoldierHeight * 0.5f, 0.0f));
    sphere->SetIsTrigger(true);

    go.AddComponent<PatrolSoldier>();
    auto* soldier = go.AddComponent<Soldier>();
    soldier->explosion = explosion;
    // Puts the bar at 2.6 and, on the next line, the mission marker at 3.4, so that the two don't
    // overlap above the helmet.
    soldier->hpViewer = HPViewer::Build(&go, kSoldierHeight + 0.8f);
    soldier->pulsingImgGO = Marker(go, kSoldierHeight + 1.6f);
  });
}

// Builds both kinds of car. The police version differs in its name, its paint, its light bar and
// its CarMadMovement component; collider, explosion, bar and marker are the same.
engine::Prefab PopulationPrefabs::MakeCarPrefab(bool police, const engine::Prefab& explosion) {
  return engine::Prefab(police ? "Police Car" : "Car", [police, explosion](GameObject& go) {
    go.tag = Tag::TAG_Car;
    go.layer = kCarLayer;
    const Vector3 size(kCarWidth, kCarHeight, kCarLength);
    // Solid up to the cabin's roof, so that a thrown zombie (launched from the leader's
    // shoulder height) hits the car rather than passing over its bonnet.
    const Vector3 solid(kCarWidth, kCarHeight + kCabinHeight, kCarLength);
    auto* box = go.AddComponent<engine::BoxCollider>();
    // 1.4 of body plus 0.6 of cabin make the box 2.0 tall, and centring it at 1.0 rests it on the
    // ground. It keeps that height over the full length, bonnet included.
    box->SetSize(solid);
    box->SetCenter(Vector3(0.0f, solid.y * 0.5f, 0.0f));
    auto* body = go.AddComponent<engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    Draw(go, engine::PrimitiveType::Box, size, Vector3(0.0f, kCarHeight * 0.5f, 0.0f),
         police ? PoliceCarLook() : CivilianCarLook());
    // A cabin on top; the police car's is crowned by its light bar.
    Draw(go, engine::PrimitiveType::Box,
         Vector3(kCarWidth * 0.85f, kCabinHeight, kCarLength * 0.45f),
         Vector3(0.0f, kCarHeight + kCabinHeight * 0.5f, -0.2f),
         police ? PoliceCarLook() : CivilianCarLook());
    // The light bar is centred at 2.12 and is 0.25 tall, so it starts at the cabin's roof at 2.0
    // and stands above the collider.
    if (police)
      Draw(go, engine::PrimitiveType::Box, Vector3(kCarWidth * 0.8f, 0.25f, 0.4f),
           Vector3(0.0f, kCarHeight + 0.72f, -0.2f), SirenLook());
    if (police) go.AddComponent<CarMadMovement>();
    auto* car = go.AddComponent<Car>();
    car->explosion = explosion;
    car->hpViewer = HPViewer::Build(&go, kCarHeight + 1.6f);
    car->pulsingImgGO = Marker(go, kCarHeight + 2.4f);
  });
}

// Follows the same steps as BuildHumans, except that each spawn point is a patrol area with its
// own box.
SpawnerSolider* PopulationPrefabs::BuildSoldiers(GameObject* gameplayController,
                                                 engine::Transform* rozidor,
                                                 const std::vector<Area>& areas,
                                                 UpdateCheckListListener* optimizeListener,
                                                 const engine::Prefab& explosion) {
  engine::Prefab soldier = MakeSoldierPrefab(explosion);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_POOLSOLDIER)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLSOLDIER);
  pool->AddTemplate(soldier, kSoldierPreload);
  auto* spawner = gameplayController->AddComponent<SpawnerSolider>();
  spawner->rozidorVudu = rozidor;
  spawner->objectToPoolArr = {soldier};
  spawner->optimizeListener = optimizeListener;
  engine::Transform* parent = GameObject::Create("Soldier Patrol Areas")->transform();
  int n = 0;
  for (const Area& a : areas)
    spawner->positionList.emplace_back(
        MakePatrolArea("Patrol Area " + std::to_string(++n), a.center, a.halfX, a.halfZ, parent));
  return spawner;
}

// Sets up two spawners over one pool, for parked civilian cars and for the police loop. The
// civilian spawner is returned; the police one can be reached as a component of the gameplay
// controller.
SpawnerLevelCar* PopulationPrefabs::BuildCars(GameObject* gameplayController,
                                              engine::Transform* rozidor,
                                              const std::vector<Parking>& parking,
                                              const std::vector<Vector3>& policeLoop,
                                              UpdateCheckListListener* optimizeListener,
                                              const engine::Prefab& explosion) {
  engine::Prefab civilian = MakeCarPrefab(false, explosion);
  engine::Prefab police = MakeCarPrefab(true, explosion);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_POOLCAR)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLCAR);
  // Both templates share the pool, so each spawner gets its own prefab in objectToPoolArr to tell
  // them apart.
  pool->AddTemplate(civilian, kCarPreload);
  pool->AddTemplate(police, kPolicePreload);

  auto* cars = gameplayController->AddComponent<SpawnerLevelCar>();
  cars->rozidorVudu = rozidor;
  cars->objectToPoolArr = {civilian};
  cars->optimizeListener = optimizeListener;
  engine::Transform* parkingParent = GameObject::Create("Car Points")->transform();
  int n = 0;
  for (const Parking& p : parking) {
    engine::Transform* point =
        MakeSpawnPoint("Car Point " + std::to_string(++n), p.at, parkingParent);
    // Yaw is in degrees about the vertical axis and is stored on the point, whose rotation gives
    // the parked car's heading.
    point->SetRotation(engine::Math::Euler(0.0f, p.yaw, 0.0f));
    cars->positionList.emplace_back(point);
  }

  auto* policeSpawner = gameplayController->AddComponent<SpawnerLevelMadCar>();
  policeSpawner->rozidorVudu = rozidor;
  policeSpawner->objectToPoolArr = {police};
  policeSpawner->optimizeListener = optimizeListener;
  engine::Transform* loopParent = GameObject::Create("Police Loop")->transform();
  // Numbering starts again at 1 for the police points, which keep the order of policeLoop.
  n = 0;
  for (const Vector3& at : policeLoop)
    policeSpawner->positionList.emplace_back(
        MakeSpawnPoint("Police Point " + std::to_string(++n), at, loopParent));
  return cars;
}

// The offsets rely on Meteor::kMarkerHeight being 2 and on ground at height 0: the wide disc is
// centred at 2 - 1.95 = 0.05. A change to the marker height has to be matched here.
engine::Prefab PopulationPrefabs::MakeDangerZonePrefab() {
  return engine::Prefab("Danger Zone", [](GameObject& go) {
    go.layer = kInertLayer;
    // Spawned at height 2 over the landing point; the disc lies on the ground below.
    Draw(go, engine::PrimitiveType::Cylinder,
         Vector3(2 * kMeteorRadius + 3.0f, 0.06f, 2 * kMeteorRadius + 3.0f),
         Vector3(0.0f, -1.95f, 0.0f), DangerLook());
    // Centred 0.01 higher and slightly thicker, this inner disc tops out at 0.10 against the outer
    // one's 0.08, so it shows above it.
    Draw(go, engine::PrimitiveType::Cylinder, Vector3(1.2f, 0.08f, 1.2f),
         Vector3(0.0f, -1.94f, 0.0f), SirenLook());
  });
}

// The disc's offset cancels the meteor's radius: with the centre one radius up, its middle is at
// 0.04, and being 0.08 thick it rests on the ground. The cone is 1.6 tall with its middle at 0.8,
// so it stands on the ground too.
engine::Prefab PopulationPrefabs::MakeBurningGroundPrefab() {
  return engine::Prefab("Burning Ground", [](GameObject& go) {
    go.tag = Tag::TAG_Burning_Ground;
    go.layer = kInertLayer;
    // Shown where the meteor's centre was on impact, about its radius above the ground.
    Draw(go, engine::PrimitiveType::Cylinder, Vector3(7.0f, 0.08f, 7.0f),
         Vector3(0.0f, 0.04f - kMeteorRadius, 0.0f), BurningLook());
    Draw(go, engine::PrimitiveType::Cone, Vector3(2.5f, 1.6f, 2.5f),
         Vector3(0.0f, 0.8f - kMeteorRadius, 0.0f), EmberLook());
  });
}

// Both effect prefabs are copied into the lambda and passed on to the Meteor component, which
// shows the marker while falling and the burning ground on landing.
engine::Prefab PopulationPrefabs::MakeMeteorPrefab(const engine::Prefab& dangerZone,
                                                   const engine::Prefab& burningGround) {
  return engine::Prefab("Meteor", [dangerZone, burningGround](GameObject& go) {
    go.tag = Tag::TAG_Burning_Ground;
    go.layer = kMeteorLayer;
    auto* sphere = go.AddComponent<engine::SphereCollider>();
    sphere->SetRadius(kMeteorRadius);
    // A trigger lets the meteor pass through zombies instead of pushing them, and contacts arrive
    // in Meteor::OnTriggerEnter, which handles the ground as well.
    sphere->SetIsTrigger(true);
    auto* body = go.AddComponent<engine::Rigidbody>();
    // The tail is drawn at a fixed offset above the sphere, so a spinning body would swing it
    // round.
    body->SetFreezeRotation(true);
    Draw(go, engine::PrimitiveType::Sphere, Vector3(2 * kMeteorRadius), Vector3(0.0f),
         MeteorLook());
    // A short fiery tail above it.
    Draw(go, engine::PrimitiveType::Cone, Vector3(2.0f, 3.0f, 2.0f),
         Vector3(0.0f, kMeteorRadius + 1.2f, 0.0f), BurningLook());
    auto* meteor = go.AddComponent<Meteor>();
    meteor->dangerZoneTemplate = dangerZone;
    meteor->explosion = burningGround;
  });
}

// Meteors get a pool of their own, while the two effects they show go to the UI pool. There are no
// spawn points here: the spawner works from `rozidor` and the tuning values.
SpawnerMeteor* PopulationPrefabs::BuildMeteors(GameObject* gameplayController,
                                               engine::Transform* rozidor,
                                               const MeteorTuning& tuning) {
  engine::Prefab marker = MakeDangerZonePrefab();
  engine::Prefab burning = MakeBurningGroundPrefab();
  engine::Prefab meteor = MakeMeteorPrefab(marker, burning);
  auto* pool = GameObject::Create(PoolKey::POOL_KEY_POOLBURNINGGROUND)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLBURNINGGROUND);
  pool->AddTemplate(meteor, 8);
  // Meteor shows its marker and its burning ground through ILevelFeedback, so their templates go
  // where that feedback's effects are pooled. If the UI pool doesn't exist yet, this step is
  // skipped without a message, so create it before calling.
  if (engine::SpawnPool* ui = engine::PoolManager::TryGetPool(PoolKey::POOL_KEY_POOLUI)) {
    ui->AddTemplate(marker, 8);
    ui->AddTemplate(burning, 8);
  }
  auto* spawner = gameplayController->AddComponent<SpawnerMeteor>();
  spawner->rozidorVudu = rozidor;
  spawner->dangerList = {meteor};
  spawner->timeToWaitFirst = tuning.timeToWaitFirst;
  spawner->offsetY = tuning.offsetY;
  spawner->power = tuning.power;
  return spawner;
}
