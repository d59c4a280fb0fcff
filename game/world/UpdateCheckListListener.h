#pragma once
// Where spawners announce what they spawn (action 1) and hand back (action 2) to the culling
// lists, so that spawners and lists do not know each other. A scene component; the culling lists
// subscribe to its events.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Transform;
}

class UpdateCheckListListener : public engine::Behaviour {
 public:
  static constexpr int32_t kSpawned = 1;
  static constexpr int32_t kDespawned = 2;

  // Objects registered and unregistered while the level runs, only hidden and shown (the horde).
  engine::Event<int32_t, engine::Transform*> OnUpdateNonStaticOptimize;
  // Pooled objects that the culling hands back to their spawner when outside the area.
  engine::Event<int32_t, engine::Transform*> OnUpdatePoolOptimize;
};
