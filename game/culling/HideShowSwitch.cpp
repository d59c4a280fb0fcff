/*
 * Applies one on/off state to an object's renderer, colliders and children, and parks the body of
 * an object whose colliders go off. held_ links the two directions: Hold saves a body's own
 * gravity and constraints there, and Release writes them back and drops the entry.
 */
#include "game/culling/HideShowSwitch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Collider.h"
#include "game/world/IHideShowParts.h"

using engine::RigidbodyConstraints;

void HideShowSwitch::Apply(engine::Transform* object, bool on) {
  if (!object) return;
  engine::GameObject* go = object->gameObject();

  if (engine::MeshRenderer* look = go->GetComponent<engine::MeshRenderer>()) look->SetEnabled(on);

  const IHideShowParts* parts = go->GetComponent<IHideShowParts>();
  // The parts can veto only the hiding of colliders; showing turns them on whatever the parts say.
  if (switchColliders && (on || !parts || parts->CanHideCollider())) {
    bool any = false;
    for (engine::Collider* collider : go->GetComponents<engine::Collider>()) {
      collider->SetEnabled(on);
      any = true;
    }
    if (engine::Rigidbody* body = go->GetComponent<engine::Rigidbody>()) {
      // A body with no collider on its own object loses no support here, so it is not held.
      if (!on && any) Hold(body);
      if (on) Release(body);
    }
  }

  // By index, re-reading the count: switching a child may change the children.
  for (int i = 0; i < object->childCount(); ++i) {
    engine::GameObject* child = object->GetChild(i)->gameObject();
    // A skipped child keeps the active state it has; hiding deactivates the children without
    // asking.
    if (on && parts && !parts->ShowsChild(child)) continue;
    child->SetActive(on);
  }
}

void HideShowSwitch::Hold(engine::Rigidbody* body) {
  auto same = [body](const HeldBody& h) { return h.body.get() == body; };
  // A repeated hide must not save the frozen settings as the body's own, or Release would leave it
  // without gravity.
  if (std::any_of(held_.begin(), held_.end(), same)) return;
  // Dropped entries of destroyed bodies first, so the list never grows past the hidden ones.
  std::erase_if(held_, [](const HeldBody& h) { return !h.body; });
  held_.push_back(HeldBody{body, body->useGravity(), body->constraints()});
  body->SetUseGravity(false);
  body->SetConstraints(body->constraints() | RigidbodyConstraints::FreezePositionY);
}

void HideShowSwitch::Release(engine::Rigidbody* body) {
  auto it = std::find_if(held_.begin(), held_.end(),
                         [body](const HeldBody& h) { return h.body.get() == body; });
  // A body that was not held, as on a first show, keeps its current settings.
  if (it == held_.end()) return;
  body->SetUseGravity(it->useGravity);
  body->SetConstraints(it->constraints);
  held_.erase(it);
}
