/*
 * Ranks the mission points by distance to the leader and switches their indicators to match. Start
 * looks up the leader and starts the repeating routine in special levels only. Each pass clears
 * the three places, fills them in one walk over the list, then updates every point in a second
 * walk, since the ranking is final only after the first.
 */
#include "game/world/ClosetIndicatorTargetFinder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/foundation/Tag.h"
#include "game/progress/DataInGameHandler.h"
#include "game/world/CollectMissionGeneral.h"
#include "game/world/SpecialMissionTargetManager.h"

namespace {

// Null for an empty entry as well as for an object without the component, so callers need one
// check.
CollectMissionGeneral* PointOf(engine::Transform* t) {
  return t ? t->GetComponent<CollectMissionGeneral>() : nullptr;
}

}  // namespace

void ClosetIndicatorTargetFinder::Start() {
  if (engine::GameObject* leader = engine::GameObject::FindWithTag(Tag::TAG_Rozidor))
    rozidorVudu = leader->transform();
  const DataInGameHandler* data = DataInGameHandler::Instance();
  if (data && SpecialMissionTargetManager::IsSpecialLevel(data->IdLevelToPlay))
    StartRoutine(FindIE());
}

engine::Routine ClosetIndicatorTargetFinder::FindIE() {
  while (true) {
    // The wait comes first, so the first pass runs one second after the start; it also lets the
    // endless loop yield.
    co_await engine::WaitSeconds{kPassSeconds};
    FindClosest();
  }
}

void ClosetIndicatorTargetFinder::FindClosest() {
  indexClosest1 = indexClosest2 = indexClosest3 = kNone;
  distanceClosest1 = distanceClosest2 = distanceClosest3 = kFar;
  engine::Transform* leader = rozidorVudu.get();
  if (!leader) return;
  const engine::Vector3 at = leader->position();
  for (int32_t i = 0; i < static_cast<int32_t>(specialList.size()); ++i) {
    CollectMissionGeneral* point = PointOf(specialList[static_cast<size_t>(i)]);
    // A point that is loading a zombie still competes; only one that is away or inactive is passed
    // over.
    if (!point || point->isTransporting() || !point->gameObject()->activeInHierarchy()) continue;
    const engine::Vector3 d = specialList[static_cast<size_t>(i)]->position() - at;
    // Squared distances order the points just as real ones do, without a square root.
    const float sqr = glm::dot(d, d);
    if (sqr < distanceClosest1) {
      // Places shift from the back, or the second would be overwritten before it is copied.
      // Squares 25, 9, 16 give 25; then 9, 25; then 9, 16, 25.
      indexClosest3 = indexClosest2, distanceClosest3 = distanceClosest2;
      indexClosest2 = indexClosest1, distanceClosest2 = distanceClosest1;
      indexClosest1 = i, distanceClosest1 = sqr;
    } else if (sqr < distanceClosest2) {
      indexClosest3 = indexClosest2, distanceClosest3 = distanceClosest2;
      indexClosest2 = i, distanceClosest2 = sqr;
    } else if (sqr > distanceClosest2 && sqr < distanceClosest3) {
      indexClosest3 = i, distanceClosest3 = sqr;
    }
  }
  // Every point shows its indicator exactly when it is one of the closest free ones, also when
  // fewer than three are free: a point that drove off loses its arrow, and with none free no
  // arrow points anywhere.
  for (int32_t i = 0; i < static_cast<int32_t>(specialList.size()); ++i) {
    // An unfilled place holds kNone, the largest int32_t, which no index here equals.
    if (CollectMissionGeneral* point = PointOf(specialList[static_cast<size_t>(i)]))
      point->ToggleIndicatorList(i == indexClosest1 || i == indexClosest2 || i == indexClosest3);
  }
}
