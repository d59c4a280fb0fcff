/*
 * Turns the layout's escape trucks and cannons into the records BuildMissionPoints takes, dropping
 * each position to ground height 0 and leaving the third list empty; a layout with neither trucks
 * nor cannons builds nothing.
 */
#include "content/scenes/TestLevelMissions.h"

#include "content/scenes/MissionPointsBuilder.h"

namespace content {

void BuildTestLevelMissions(const PopulationLayout& layout, const LevelEffects& effects) {
  if (layout.escapeTrucks.empty() && layout.cannons.empty()) return;
  std::vector<MapEscapeTruck> trucks;
  for (const EscapeTruckLayout& t : layout.escapeTrucks)
    trucks.push_back({t.name, {t.park.x, 0.0f, t.park.z}, {t.target.x, 0.0f, t.target.z}});
  std::vector<MapSpot> cannons;
  for (const CannonLayout& c : layout.cannons)
    cannons.push_back({c.name, {c.at.x, 0.0f, c.at.z}, c.yaw});
  (void)BuildMissionPoints(trucks, cannons, {}, effects);
}

}  // namespace content
