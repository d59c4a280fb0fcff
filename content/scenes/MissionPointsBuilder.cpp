/*
 * Turns plain map data into live mission objects. BuildMissionPoints first makes a screen canvas
 * for the guiding arrows, then builds one truck or cannon per map entry: a tagged root with a
 * trigger box, primitive shapes as the model, a world-space status text and an off-screen
 * indicator whose arrow lives on the shared canvas. The finished points are then handed, trucks
 * first and cannons after, to a manager and a finder on one host object. That host stays inactive
 * until its lists are filled, so this order must be kept.
 */
#include "content/scenes/MissionPointsBuilder.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/OffScreenIndicator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/foundation/Tag.h"
#include "game/level/FaceCameraText.h"
#include "game/world/CanonPoint.h"
#include "game/world/ClosetIndicatorTargetFinder.h"
#include "game/world/EscapePoint.h"
#include "game/world/SpecialMissionTargetManager.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr float kStatusHeight = 5.5f;
constexpr float kStatusScale = 0.02f;  // world units per canvas unit
// In canvas units: 30 at a scale of 0.02 comes to about 0.6 world units.
constexpr float kStatusFont = 30.0f;
constexpr int kTruckFigures = 8;
// The level HUD's share of the screen's height along the top (timer, mission, horde bar).
constexpr float kHudBand = 0.19f;

std::shared_ptr<engine::Material> Look(
    const char* name, Color color,
    engine::Material::RenderMode mode = engine::Material::RenderMode::Opaque) {
  return std::make_shared<engine::Material>(color, mode, name);
}

GameObject* Shape(const char* name, engine::Transform* parent, engine::PrimitiveType shape,
                  Vector3 size, Vector3 at, const std::shared_ptr<engine::Material>& look) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(at);
  auto* r = go->AddComponent<engine::MeshRenderer>(shape, size);
  r->meshName = look->name;
  r->SetSharedMaterial(look);
  return go;
}

// The point's root: tagged "Collect Mission", a trigger the horde walks into.
GameObject* PointRoot(const std::string& name, Vector3 at, float yaw, Vector3 trigger) {
  GameObject* go = GameObject::Create(name);
  go->tag = Tag::TAG_Collect_Mission;
  go->transform()->SetPositionAndRotation(at, engine::Math::Euler(0.0f, yaw, 0.0f));
  auto* box = go->AddComponent<engine::BoxCollider>();
  box->SetSize(trigger);
  // The box extends equally both ways from its centre, so lifting it by half its height stands it
  // on the root's level: a height of 3 gives a centre at 1.5 and a box from 0 to 3.
  box->SetCenter(Vector3(0.0f, trigger.y * 0.5f, 0.0f));
  box->SetIsTrigger(true);
  return go;
}

// A world-space status text over the point, turned to the camera.
engine::RichText* StatusText(GameObject* root, const char* field) {
  GameObject* go = GameObject::Create(field, root->transform());
  go->transform()->SetLocalPosition(Vector3(0.0f, kStatusHeight, 0.0f));
  go->transform()->SetLocalScale(Vector3(kStatusScale));
  go->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
  go->AddComponent<FaceCameraText>();
  auto* text = go->AddComponent<engine::RichText>();
  text->fontSize = kStatusFont;
  text->keepClear = true;  // the point's own floating texts go above it, not over it
  text->color = Color::White();
  return text;
}

// The point's guiding indicator: an arrow on the screen's edge while the point is off screen.
GameObject* Indicator(GameObject* root, engine::Transform* arrows) {
  // Two objects are made: the arrow image on the shared screen canvas and, under the point, the
  // component that is given that arrow. The second one is returned, so callers switch the
  // indicator and not the image.
  GameObject* arrow = GameObject::Create("indicator", arrows);
  auto* rect = engine::RectTransform::Ensure(arrow);
  rect->sizeDelta = {80.0f, 64.0f};  // canvas units of the 1080 x 1920 reference
  auto* img = arrow->AddComponent<engine::Image>();
  img->sprite = "indicator_arrow";  // drawn pointing along +x, turned towards the point
  img->color = Color(1.0f, 0.84f, 0.25f, 0.85f);
  arrow->SetActive(false);

  GameObject* go = GameObject::Create("Indicator", root->transform());
  auto* indicator = go->AddComponent<engine::OffScreenIndicator>();
  indicator->target = root->transform();
  indicator->arrow = rect;
  // A share of the screen's width, read once at build time: a width of 1080 gives 86.4. A later
  // change of width does not reach an indicator already built.
  indicator->edgePadding = 0.08f * static_cast<float>(engine::Screen::width);  // the arrow whole
  indicator->topBand = kHudBand;
  go->SetActive(false);  // the finder shows it
  return go;
}

EscapePoint* BuildTruck(const MapEscapeTruck& spot, engine::Transform* arrows) {
  Vector3 d = spot.target - spot.park;
  // atan2 takes x before z because yaw is measured from the +z axis, the side the cab is on: a
  // target straight along +x gives 90 degrees, one along -z gives 180. The height difference is
  // ignored, so the truck stays level.
  const float yaw = std::atan2(d.x, d.z) * engine::Math::Rad2Deg;
  GameObject* root = PointRoot(spot.name, spot.park, yaw, Vector3(4.5f, 3.0f, 7.5f));
  auto* truck = root->AddComponent<EscapePoint>();

  // Made on the first call and shared by all trucks after it, so changing one of these materials
  // at run time would show on every truck.
  static const auto body = Look("Escape Truck", Color::FromRGB(60, 110, 70));
  static const auto cab = Look("Escape Truck Cab", Color::FromRGB(200, 200, 190));
  static const auto figure = Look("Zombie Figure", Color::FromRGB(111, 163, 74));
  // Bed, cab and figures hang under this child and not under the root, so it can be moved while
  // the trigger, texts and indicator stay where they are.
  GameObject* vehicle = GameObject::Create("escapeVehicle", root->transform());
  Shape("Bed", vehicle->transform(), engine::PrimitiveType::Box, Vector3(2.6f, 1.2f, 4.2f),
        Vector3(0.0f, 1.0f, -0.8f), body);
  Shape("Cab", vehicle->transform(), engine::PrimitiveType::Box, Vector3(2.6f, 2.2f, 1.8f),
        Vector3(0.0f, 1.5f, 2.2f), cab);
  truck->escapeVehicle = vehicle->transform();
  for (int i = 0; i < kTruckFigures; ++i) {
    const int row = i / 2;  // two figures a row
    // Figure 5 is the second one in row 2: x = -0.7 + 1.4 = 0.7 and z = -2.4 + 1.8 = -0.6. The
    // last row sits at z = 0.3, still behind the cab.
    const Vector3 at(-0.7f + 1.4f * static_cast<float>(i % 2), 2.1f,
                     -2.4f + 0.9f * static_cast<float>(row));
    GameObject* f = Shape("Figure", vehicle->transform(), engine::PrimitiveType::Capsule,
                          Vector3(0.5f, 1.0f, 0.5f), at, figure);
    // Hidden, but already in the list from the back row forwards, so figures can be shown without
    // creating objects.
    f->SetActive(false);
    truck->zombieList.push_back(f);
  }
  // Has no parent, so the destination keeps its world position when the truck or its vehicle
  // moves.
  GameObject* target = GameObject::Create(spot.name + " Target");
  target->transform()->SetPosition(spot.target);
  truck->escapeTargetPoint = target->transform();
  for (float side : {-1.2f, 1.2f}) {
    GameObject* at = GameObject::Create("textPos", root->transform());
    at->transform()->SetLocalPosition(Vector3(side, 3.5f, 0.0f));
    truck->textPosList.push_back(at->transform());
  }
  truck->textStatus = StatusText(root, "textStatus");
  truck->textStatus->text = EscapePoint::kReadyText;
  truck->indicator = Indicator(root, arrows);
  return truck;
}

CanonPoint* BuildCannon(const MapSpot& spot, const LevelEffects& effects,
                        engine::Transform* arrows) {
  GameObject* root = PointRoot(spot.name, spot.position, spot.yaw, Vector3(4.0f, 3.0f, 4.0f));
  auto* cannon = root->AddComponent<CanonPoint>();
  static const auto metal = Look("Cannon", Color::FromRGB(70, 74, 82));
  static const auto plane = Look("Aircraft", Color::FromRGB(190, 196, 205));
  static const auto marker =
      Look("Aircraft Target", Color(1.0f, 0.2f, 0.1f, 0.45f), engine::Material::RenderMode::Fade);
  Shape("Base", root->transform(), engine::PrimitiveType::Cylinder, Vector3(3.0f, 1.0f, 3.0f),
        Vector3(0.0f, 0.5f, 0.0f), metal);
  GameObject* barrel = Shape("Barrel", root->transform(), engine::PrimitiveType::Cylinder,
                             Vector3(0.8f, 3.5f, 0.8f), Vector3(0.0f, 2.0f, 0.6f), metal);
  barrel->transform()->SetLocalRotation(engine::Math::Euler(35.0f, 0.0f, 0.0f));
  cannon->canonAnimation =
      root->AddComponent<engine::Animator>(CanonPoint::MakeAnimatorController());

  GameObject* aircraft = GameObject::Create("airCraft", root->transform());
  // The capsule's length runs along y; turning it 90 degrees about x lays its 6 units along z,
  // across the wings' span on x.
  Shape("Fuselage", aircraft->transform(), engine::PrimitiveType::Capsule,
        Vector3(1.2f, 6.0f, 1.2f), Vector3(0.0f), plane)
      ->transform()
      ->SetLocalRotation(engine::Math::Euler(90.0f, 0.0f, 0.0f));
  Shape("Wings", aircraft->transform(), engine::PrimitiveType::Box, Vector3(9.0f, 0.2f, 1.6f),
        Vector3(0.0f, 0.0f, 0.4f), plane);
  // Switched off separately from the aircraft: activating the aircraft alone does not reveal the
  // marker, and the marker, being its child, does not show without it.
  GameObject* targeting =
      Shape("airCraftTargeting", aircraft->transform(), engine::PrimitiveType::Sphere,
            Vector3(4.0f), Vector3(0.0f), marker);
  targeting->SetActive(false);
  aircraft->SetActive(false);
  cannon->airCraft = aircraft;
  cannon->airCraftTargeting = targeting;
  cannon->canonFlash = effects.flash;
  cannon->bodyExplosionBig = effects.explosion;
  cannon->tmpStatus = StatusText(root, "tmpStatus");
  cannon->tmpStatus->text = CanonPoint::AmmoText(0, 20);
  cannon->indicator = Indicator(root, arrows);
  return cannon;
}

}  // namespace

// With no trucks and no cannons the canvas, manager and finder are still made, so `manager` and
// `finder` are set in every result. The pointers returned are plain ones into scene objects and
// dangle once those objects are destroyed.
MissionPoints BuildMissionPoints(const std::vector<MapEscapeTruck>& trucks,
                                 const std::vector<MapSpot>& cannons,
                                 const std::vector<GameObject*>& barriers,
                                 const LevelEffects& effects) {
  MissionPoints out;
  GameObject* canvas = GameObject::Create("MissionIndicators");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = 5;  // under the HUD's pop-ups
  canvas->AddComponent<engine::CanvasScaler>();  // arrows sized with the screen, like the HUD
  engine::RectTransform::Ensure(canvas);
  GameObject* arrows = GameObject::Create("Arrows", canvas->transform());
  engine::RectTransform::Ensure(arrows)->Stretch();

  // Both lists describe the same points in the same order, trucks before cannons: objects for the
  // manager, transforms for the finder.
  std::vector<GameObject*> special;
  std::vector<engine::Transform*> points;
  for (const MapEscapeTruck& t : trucks) {
    out.trucks.push_back(BuildTruck(t, arrows->transform()));
    special.push_back(out.trucks.back()->gameObject());
  }
  for (const MapSpot& c : cannons) {
    out.cannons.push_back(BuildCannon(c, effects, arrows->transform()));
    special.push_back(out.cannons.back()->gameObject());
  }
  points.reserve(points.size() + special.size());
  for (GameObject* go : special) points.push_back(go->transform());

  GameObject* host = GameObject::Create("Special Mission Target Manager");
  host->SetActive(false);  // its creation step runs once its lists are set
  out.manager = host->AddComponent<SpecialMissionTargetManager>();
  out.manager->barrierList = barriers;
  out.manager->specialMissionList = special;
  out.finder = host->AddComponent<ClosetIndicatorTargetFinder>();
  out.finder->specialList = points;
  // Both components start here together. A new field that either needs at its start must be set
  // above this line.
  host->SetActive(true);
  return out;
}

}  // namespace content
