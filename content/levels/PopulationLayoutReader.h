#pragma once
// Reads and validates a PopulationLayout from a JSON level file (content/levels/*.json). The
// file is checked whole before anything is built; every fault is listed with where it is.
//
// Shape (formatVersion 1; lists may be empty or absent, "meteors" and its fields optional):
//   { "formatVersion": 1, "halfSize": 90,
//     "houses": [ { "name": "Bakery", "x": -20, "z": 30, "width": 10, "depth": 8,
//                   "height": 6, "level": 2 } ],
//     "humanSpawnPoints": [ [x, z], ... ],
//     "soldierAreas": [ { "x": 50, "z": 50, "halfX": 12, "halfZ": 10 } ],
//     "carPoints": [ { "x": 10, "z": -40, "yaw": 90 } ],
//     "policeLoop": [ [x, z], ... ],
//     "meteors": { "timeToWaitFirst": 10, "offsetY": 100, "power": 3000 },
//     "escapeTrucks": [ { "name": "Truck West", "park": [x, z], "target": [x, z] } ],
//     "cannons": [ { "name": "Cannon South", "x": 0, "z": -30, "yaw": 0 } ] }
#include <optional>
#include <string>
#include <vector>

#include "content/levels/PopulationLayout.h"

namespace content {

class PopulationLayoutReader {
 public:
  PopulationLayoutReader() = delete;

  // The layout, or nothing with the faults in `errors`.
  static std::optional<PopulationLayout> ReadFile(const std::string& path,
                                                  std::vector<std::string>& errors);
  static std::optional<PopulationLayout> ReadText(const std::string& text,
                                                  std::vector<std::string>& errors);
  // The rules a layout must follow, for layouts from other sources too (maps): points inside
  // the ground, positive sizes, house levels 1 to 5, a police loop of two points or more,
  // mission points with names of their own and trucks that drive at least kMinTruckDrive.
  static std::vector<std::string> Validate(const PopulationLayout& layout);
  static constexpr float kMinTruckDrive = 5.0f;

  // content/levels/test_level.json beside the data tables in use.
  static std::string TestLevelPath();
};

}  // namespace content
