#pragma once
// Keeps the guiding indicators on the (up to) three free mission points closest to the leader,
// once a second, in the special levels (SpecialMissionTargetManager::IsSpecialLevel). A point
// that is away is not free.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Transform;
}

class ClosetIndicatorTargetFinder : public engine::Behaviour {
 public:
  static constexpr int32_t kNone = std::numeric_limits<int32_t>::max();
  static constexpr float kFar = 2147483648.0f;  // 2^31
  static constexpr float kPassSeconds = 1.0f;

  // --- set with the scene: the mission points, each carrying a CollectMissionGeneral ---
  std::vector<engine::Transform*> specialList;

  engine::Ref<engine::Transform> rozidorVudu;  // the object tagged "Rozidor", found at start
  int32_t indexClosest1 = kNone, indexClosest2 = kNone, indexClosest3 = kNone;
  float distanceClosest1 = kFar, distanceClosest2 = kFar, distanceClosest3 = kFar;

  // One pass: finds the closest free points and shows exactly their indicators.
  void FindClosest();

  void Start() override;

 private:
  engine::Routine FindIE();
};
