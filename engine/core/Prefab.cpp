/*
 * Builds an object from a name and a builder while it is inactive, then activates it on request.
 */
#include "engine/core/Prefab.h"

#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

GameObject* Prefab::Instantiate(Vector3 position, Quaternion rotation, Transform* parent,
                                bool active) const {
  assert(build_ && "Instantiate of an empty Prefab: was it ever given a builder?");
  GameObject* go = GameObject::Create(name_, parent);
  go->SetActive(false);
  go->transform()->SetPositionAndRotation(position, rotation);
  // With asserts compiled out, an empty Prefab still yields a bare named object.
  if (build_) build_(*go);
  if (active) go->SetActive(true);
  return go;
}

}  // namespace engine
