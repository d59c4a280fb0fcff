#pragma once
// Reads and checks a city map (content/maps/*.tmj, Tiled editor JSON). The whole file is
// checked before a CityMap is handed out: a map either loads whole or not at all, and a fault
// gives one message naming the file, the object and what is wrong.
//
// The file: an orthogonal, finite map whose properties give "hordeMapVersion" (1) and
// "pixelsPerUnit"; "title" is optional. The editor's y grows downwards and becomes the world's
// -z; the map's centre is the world's origin. Object layers (also inside group layers):
//   houses    "house" rectangles: "level" (int 1-5), "height" (float), "cullingParent" (object)
//   streets   "street" rectangles, where cars park and the police drive
//   humans    "humanSpawn" points
//   soldiers  "soldierArea" rectangles, longer side >= 24 units: patrol area, spawn at its centre
//   cars      "carSpawn" points on a street; the object's rotation is the car's heading
//   police    one "policeLoop" polyline or polygon along the streets, driven back to its start
//   missions  "escapeTruck" polylines of two points (parking place, destination), "cannon" points
//   barriers  "barrier" rectangles, "height" (float, default 2)
//   leader    one "leaderStart" point
//   scenery   (optional) "scenery" rectangles or points: "kind" (text), "height", "cullingParent"
//   culling   (optional) "cullingParent" points: "canTurnOffCollider" (bool)
// Rectangles may not be rotated. Every object lies on the ground; spawn points, mission points
// and the leader's start lie outside houses, barriers and scenery; houses stand off the streets
// and apart from each other.
#include <optional>
#include <string>

#include "content/citymap/CityMap.h"

struct CityMapLoadResult {
  std::optional<CityMap> map;
  std::string error;  // set exactly when `map` is empty
};

class CityMapLoader {
 public:
  static constexpr int kFormatVersion = 1;
  // Shortest allowed longer side of a soldier's patrol area: from anywhere in it, a next
  // waypoint more than 10 units away then always exists.
  static constexpr float kMinPatrolSide = 24.0f;

  [[nodiscard]] static CityMapLoadResult LoadFile(const std::string& path);
  // `fileName` names the source in messages.
  [[nodiscard]] static CityMapLoadResult Parse(const std::string& text,
                                               const std::string& fileName);

  // content/maps/map<index + 1>.tmj beside the data tables the game reads.
  [[nodiscard]] static std::string DefaultMapPath(int mapIndex);
};
