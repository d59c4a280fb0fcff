/*
 * Assembles the camera and its walls in code from a CameraRigSettings. Build sets the layer rules,
 * creates the wall group inactive, then creates the camera inactive, fills in its controller and
 * only then activates it. The controller holds the group and shows it when the opening ends, so
 * the two objects are linked by that pointer and not by parenting.
 */
#include "game/world/CameraRig.h"

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/Tag.h"
#include "game/world/CameraBoundary.h"
#include "game/world/CameraController.h"
#include "game/world/CameraRigSettings.h"

using engine::GameObject;
using engine::Vector3;

void CameraRig::ConfigureLayers() {
  using engine::Physics;
  for (int other = 0; other < Physics::kLayerCount; ++other) {
    // The third argument means ignore, so each test names the one layer that still collides: 0 for
    // the volume, the bullet layer for the walls.
    Physics::IgnoreLayerCollision(kVolumeLayer, other, other != 0);
    Physics::IgnoreLayerCollision(kBoundaryLayer, other,
                                  other != NumberConfig::CONSTANT_BULLET_LAYER);
  }
}

CameraController* CameraRig::Build(const CameraRigSettings& settings, engine::Transform* target) {
  ConfigureLayers();

  GameObject* group = GameObject::Create("Camera Boundary");
  group->SetActive(false);  // wakes when the opening is over, once the camera exists
  auto* boundary = group->AddComponent<CameraBoundary>();
  for (const CameraRigSettings::Piece& p : settings.boundary) {
    GameObject* piece = GameObject::Create(p.name, group->transform());
    piece->tag = Tag::TAG_Boundary;
    piece->layer = kBoundaryLayer;
    piece->transform()->SetLocalPosition(p.position);
    piece->AddComponent<engine::BoxCollider>()->SetSize(p.size);
    boundary->boundary.push_back(piece->transform());
  }

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetActive(false);  // the controller wakes with its fields set
  cam->tag = Tag::TAG_MainCamera;
  cam->layer = kVolumeLayer;
  const Vector3 start = target ? target->position() : Vector3(0.0f);
  // With a target at (5, 0, 10) and an openingOffset of (0, 34, -30) the camera opens at (5, 34,
  // -20); LookAt needs this position set first.
  cam->transform()->SetPosition(start + settings.openingOffset);
  cam->transform()->LookAt(start);
  cam->AddComponent<engine::Camera>()->fieldOfView = settings.fieldOfView;
  auto* body = cam->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  body->SetUseGravity(false);
  auto* volume = cam->AddComponent<engine::BoxCollider>();
  volume->SetIsTrigger(true);
  volume->SetSize(settings.volumeSize);
  // The centre is the middle of the box: with a length of 22, a centre at 11 makes it run from 0
  // to 22.
  volume->SetCenter(Vector3(0.0f, 0.0f, settings.volumeSize.z * 0.5f));  // ahead along the view

  auto* controller = cam->AddComponent<CameraController>();
  controller->target = target;
  controller->offset = settings.offset;
  controller->smoothSpeed = settings.smoothSpeed;
  controller->rotationX = settings.rotationX;
  controller->cameraBoundary = group;
  cam->SetActive(true);
  return controller;
}
