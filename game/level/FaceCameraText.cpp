#include "game/level/FaceCameraText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/Tag.h"

void FaceCameraText::Start() {
  if (engine::GameObject* cam = engine::GameObject::FindWithTag(Tag::TAG_MainCamera))
    mainCamera = cam->transform();
}

// After the camera has moved in its own late step of this frame or the last.
void FaceCameraText::LateUpdate() {
  if (engine::Transform* cam = mainCamera.get()) transform()->SetRotation(cam->rotation());
}
