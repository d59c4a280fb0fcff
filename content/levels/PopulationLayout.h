#pragma once
// The layout of a level's city as data: the ground's size, the houses, where the population
// spawns and patrols, and the mission points. Filled from a JSON level file
// (PopulationLayoutReader) or from a map, then handed to BuildPopulation, which makes the scene
// objects.
//
// Coordinates are world units on the ground plane: x to the east, z to the north, the ground's
// top at y = 0, the level centred on the origin (where the leader starts).
#include <string>
#include <vector>

namespace content {

struct GroundPoint {
  float x = 0.0f;
  float z = 0.0f;
};

// A destructible house standing on the ground.
struct HouseLayout {
  std::string name;    // for the scene and the logs; "House <n>" when left empty
  GroundPoint center;  // of its footprint
  float width = 8.0f;  // along x
  float depth = 8.0f;  // along z
  float height = 6.0f;
  int level = 1;  // size class 1 to 5: hit points and humans inside
};

// A soldier spawn point and the box it patrols: a soldier walks between random points within
// halfX / halfZ of the centre.
struct PatrolArea {
  GroundPoint center;
  float halfX = 10.0f;
  float halfZ = 10.0f;
};

// Where a civilian car is parked, facing `yaw` degrees (0 = north, 90 = east).
struct CarPoint {
  GroundPoint at;
  float yaw = 0.0f;
};

// Meteor tuning of the level (how often waves come is a difficulty value).
struct MeteorSettings {
  float timeToWaitFirst = 10.0f;  // quiet seconds before the first wave may come
  float offsetY = 100.0f;         // height above the leader where meteors appear
  float power = 3000.0f;          // downward push on a new meteor
};

// An escape truck: where it waits and loads, and where it drives with a full load.
struct EscapeTruckLayout {
  std::string name;
  GroundPoint park;
  GroundPoint target;
};

// A cannon, facing `yaw` degrees (0 = north, 90 = east).
struct CannonLayout {
  std::string name;
  GroundPoint at;
  float yaw = 0.0f;
};

struct PopulationLayout {
  static constexpr int kFormatVersion = 1;

  float halfSize = 80.0f;  // the ground is a square of 2 × halfSize, walled at its edges
  std::vector<HouseLayout> houses;
  std::vector<GroundPoint> humanSpawnPoints;
  std::vector<PatrolArea> soldierAreas;
  std::vector<CarPoint> carPoints;
  // The police cars' loop, driven in this order and back to the first point.
  std::vector<GroundPoint> policeLoop;
  MeteorSettings meteors;
  // Mission points, standing only in the special levels (9 and 19).
  std::vector<EscapeTruckLayout> escapeTrucks;
  std::vector<CannonLayout> cannons;
};

}  // namespace content
