/*
 * Passes a level's population layout on to PopulationPrefabs, which builds the spawners and
 * houses. A layout comes either from a file, through LoadPopulationLayout, or from a city map,
 * through PopulationLayoutFromMap; BuildPopulation treats both alike. Its own work is turning flat
 * ground points into world positions and handing the same controller, `rozidor` and listener to
 * the spawner builders.
 */
#include "content/scenes/PopulationBuilder.h"

#include <algorithm>
#include <vector>

#include "content/citymap/CityMap.h"
#include "content/levels/PopulationLayoutReader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/world/PopulationPrefabs.h"
#include "game/world/SpawnerLevelHuman.h"

namespace content {
namespace {

// Layout points have only x and z, so spawns, areas, cars and houses are all placed at height 0.
engine::Vector3 OnGround(GroundPoint p) { return engine::Vector3(p.x, 0.0f, p.z); }

}  // namespace

PopulationLayout LoadPopulationLayout(const std::string& path) {
  std::vector<std::string> errors;
  std::optional<PopulationLayout> layout = PopulationLayoutReader::ReadFile(path, errors);
  if (layout) return *layout;
  for (const std::string& e : errors) engine::Debug::LogError("Level layout: " + e);
  engine::Debug::LogError("Level layout: " + path + " is not used; the level opens empty");
  return PopulationLayout{};
}

void BuildPopulation(const PopulationLayout& layout, engine::GameObject* gameplayController,
                     engine::Transform* rozidor, UpdateCheckListListener* optimizeListener,
                     const LevelEffects* effects) {
  // Stands in when no effects are given, so the calls below need no null checks. `fx` may refer to
  // it, so it has to live until the end of the function.
  const LevelEffects none;
  const LevelEffects& fx = effects ? *effects : none;
  std::vector<engine::Vector3> humanPoints;
  humanPoints.reserve(layout.humanSpawnPoints.size());
  for (const GroundPoint& p : layout.humanSpawnPoints) humanPoints.push_back(OnGround(p));
  SpawnerLevelHuman* humans = PopulationPrefabs::BuildHumans(
      gameplayController, rozidor, humanPoints, optimizeListener, fx.blood);
  std::vector<PopulationPrefabs::Area> areas;
  for (const PatrolArea& a : layout.soldierAreas)
    areas.push_back({OnGround(a.center), a.halfX, a.halfZ});
  PopulationPrefabs::BuildSoldiers(gameplayController, rozidor, areas, optimizeListener,
                                   fx.explosion);
  std::vector<PopulationPrefabs::Parking> parking;
  for (const CarPoint& c : layout.carPoints) parking.push_back({OnGround(c.at), c.yaw});
  std::vector<engine::Vector3> loop;
  for (const GroundPoint& p : layout.policeLoop) loop.push_back(OnGround(p));
  PopulationPrefabs::BuildCars(gameplayController, rozidor, parking, loop, optimizeListener,
                               fx.explosion);
  PopulationPrefabs::BuildMeteors(
      gameplayController, rozidor,
      {layout.meteors.timeToWaitFirst, layout.meteors.offsetY, layout.meteors.power});
  // Houses come after BuildHumans because each one is given the human spawner.
  for (const HouseLayout& h : layout.houses)
    PopulationPrefabs::BuildHouse(h.name, OnGround(h.center),
                                  engine::Vector3(h.width, h.height, h.depth), h.level, humans);
}

PopulationLayout PopulationLayoutFromMap(const CityMap& map) {
  PopulationLayout layout;
  // Half of the longer side, as the layout has one size for both axes: a map of 120 by 200 gives
  // 100.
  layout.halfSize = std::max(map.sizeX, map.sizeZ) * 0.5f;
  for (const engine::Vector3& p : map.humanSpawns) layout.humanSpawnPoints.push_back({p.x, p.z});
  for (const MapSoldierArea& a : map.soldierAreas) {
    const engine::Vector3 c = a.area.Centre();
    // Areas are stored as a centre and half sizes: one of 30 by 20 becomes 15 and 10.
    // BuildPopulation passes the halves on unchanged.
    layout.soldierAreas.push_back({{c.x, c.z}, a.area.SizeX() * 0.5f, a.area.SizeZ() * 0.5f});
  }
  for (const MapSpot& s : map.carSpots)
    layout.carPoints.push_back({{s.position.x, s.position.z}, s.yaw});
  for (const engine::Vector3& p : map.policeLoop) layout.policeLoop.push_back({p.x, p.z});
  // The meteor values are not set from the map and keep the layout's defaults.
  return layout;
}

}  // namespace content
