/*
 * Keeps a group of walls under the camera: Awake finds the camera, Start scales the layout once to
 * the screen's shape, and Update copies the camera's x and z.
 */
#include "game/world/CameraBoundary.h"

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/Tag.h"

void CameraBoundary::Awake() {
  if (engine::GameObject* cam = engine::GameObject::FindWithTag(Tag::TAG_MainCamera))
    mainCamera = cam->transform();
}

void CameraBoundary::Start() {
  const engine::Camera* cam = mainCamera ? mainCamera->GetComponent<engine::Camera>() : nullptr;
  const float aspect = cam ? cam->aspect() : engine::Screen::aspect();
  const float spread = SpreadFactor(aspect);
  // Scales in place, so a second pass would compound; at aspect 0.75 the factor is 1.333 and x = 3
  // becomes 4.
  for (engine::Transform* piece : boundary)
    if (piece) piece->SetLocalPosition(piece->localPosition() * spread);
  FollowCamera();  // in place from the first step on, not only after the first frame
}

void CameraBoundary::Update() { FollowCamera(); }

void CameraBoundary::FollowCamera() {
  if (!mainCamera) return;
  const engine::Vector3 at = mainCamera->position();
  transform()->SetPosition(engine::Vector3(at.x, 0.0f, at.z));
}
