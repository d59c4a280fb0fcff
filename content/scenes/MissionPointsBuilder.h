#pragma once
// Builds a level's mission points (escape trucks, cannons with their aircraft), their guiding
// indicators on a screen canvas, the closest-point finder and the switch that shows the points
// only in the special levels (the barriers only in the others). For the test level and for the
// levels built from city maps alike.
#include <vector>

#include "content/citymap/CityMap.h"
#include "content/scenes/LevelFeedbackBuilder.h"

namespace engine {
class GameObject;
}

class CanonPoint;
class ClosetIndicatorTargetFinder;
class EscapePoint;
class SpecialMissionTargetManager;

namespace content {

struct MissionPoints {
  std::vector<EscapePoint*> trucks;
  std::vector<CanonPoint*> cannons;
  SpecialMissionTargetManager* manager = nullptr;
  ClosetIndicatorTargetFinder* finder = nullptr;
};

MissionPoints BuildMissionPoints(const std::vector<MapEscapeTruck>& trucks,
                                 const std::vector<MapSpot>& cannons,
                                 const std::vector<engine::GameObject*>& barriers,
                                 const LevelEffects& effects);

}  // namespace content
