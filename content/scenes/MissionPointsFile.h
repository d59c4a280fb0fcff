#pragma once
// The mission points of a level without a city map (the test level), one set per map, read from
// a versioned JSON file under content/data and checked whole before anything is built:
//   { "formatVersion": 1,
//     "maps": [ { "escapeTrucks": [ {"name": "...", "park": [x, y, z], "target": [x, y, z]} ],
//                 "cannons": [ {"name": "...", "position": [x, y, z], "yaw": degrees} ] },
//               ... ] }
// Each map has at least one point; names are unique and not empty; every point lies on the
// ground rectangle it is checked against; a truck's target is at least 5 units from its
// parking place.
#include <optional>
#include <string>
#include <vector>

#include "content/citymap/CityMap.h"
#include "engine/core/Json.h"

struct MissionPointsLayout {
  std::vector<MapEscapeTruck> escapeTrucks;
  std::vector<MapSpot> cannons;
};

struct MissionPointsLoadResult {
  std::optional<std::vector<MissionPointsLayout>> maps;  // map 1 first
  std::string error;  // set exactly when `maps` is empty; names the file and the point
};

class MissionPointsFile {
 public:
  static constexpr int kFormatVersion = 1;
  static constexpr float kMinDrive = 5.0f;

  [[nodiscard]] static MissionPointsLoadResult Load(const std::string& path, const MapRect& ground);
  [[nodiscard]] static MissionPointsLoadResult Parse(const std::string& text,
                                                     const std::string& fileName,
                                                     const MapRect& ground);
  // content/data/test_level_missions.json beside the data tables the game reads.
  [[nodiscard]] static std::string TestLevelPath();
};
