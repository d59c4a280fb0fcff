#pragma once
// Hides and shows one object for the hide-show lists: its own renderer, optionally its own
// colliders, and its direct children. The object itself stays active, so its components keep
// running (a hidden zombie keeps following the leader).
//
// A body whose colliders go off would fall through the ground, so while hidden it is held at
// its height (no gravity, vertical position frozen) and gets its own settings back when shown.
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {
class Transform;
}

class HideShowSwitch {
 public:
  bool switchColliders = false;

  // Shows (on) or hides one object. With an IHideShowParts on the object, showing skips the
  // children it says belong hidden, and hiding leaves the colliders on while it says so.
  void Apply(engine::Transform* object, bool on);
  // Number of bodies held at their height now.
  [[nodiscard]] int HeldBodies() const { return static_cast<int>(held_.size()); }

 private:
  struct HeldBody {
    engine::Ref<engine::Rigidbody> body;
    bool useGravity = true;
    engine::RigidbodyConstraints constraints = engine::RigidbodyConstraints::None;
  };
  void Hold(engine::Rigidbody* body);
  void Release(engine::Rigidbody* body);

  std::vector<HeldBody> held_;
};
