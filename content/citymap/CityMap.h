#pragma once
// A city map in world units, as CityMapLoader reads it from content/maps/*.tmj: the ground plane
// is x/z with y up, the map's centre at the origin. Only a map that passed every check exists as
// a CityMap, so builders can trust it whole.
#include <string>
#include <vector>

#include "engine/core/Math.h"

// An axis-aligned rectangle on the ground plane.
struct MapRect {
  float minX = 0.0f, minZ = 0.0f, maxX = 0.0f, maxZ = 0.0f;

  [[nodiscard]] engine::Vector3 Centre() const {
    return {(minX + maxX) * 0.5f, 0.0f, (minZ + maxZ) * 0.5f};
  }
  [[nodiscard]] float SizeX() const { return maxX - minX; }
  [[nodiscard]] float SizeZ() const { return maxZ - minZ; }
  // Inside or on the edge.
  [[nodiscard]] bool Contains(float x, float z) const {
    return x >= minX && x <= maxX && z >= minZ && z <= maxZ;
  }
  // The interiors overlap (touching edges do not count).
  [[nodiscard]] bool Overlaps(const MapRect& o) const {
    return minX < o.maxX && o.minX < maxX && minZ < o.maxZ && o.minZ < maxZ;
  }
};

// Index into CityMap::cullingParents, or -1 for scenery that is never hidden.
inline constexpr int kNoCullingParent = -1;

struct MapHouse {
  std::string name;
  MapRect footprint;
  float height = 0.0f;
  int level = 1;  // size class 1 to 5
  int cullingParent = kNoCullingParent;
};

// A piece of scenery (tree, lamp, bench, ...): drawn, solid, never destroyed.
struct MapScenery {
  std::string name;
  std::string kind;
  MapRect footprint;  // a point object gets a 1 x 1 footprint
  float height = 0.0f;
  int cullingParent = kNoCullingParent;
};

struct MapCullingParent {
  std::string name;
  bool canTurnOffCollider = false;
};

// A soldier's spawn point is the centre of its patrol area.
struct MapSoldierArea {
  std::string name;
  MapRect area;
};

struct MapSpot {
  std::string name;
  engine::Vector3 position{0.0f};
  float yaw = 0.0f;  // degrees about +y, 0 facing +z
};

struct MapEscapeTruck {
  std::string name;
  engine::Vector3 park{0.0f};    // where the truck waits and loads
  engine::Vector3 target{0.0f};  // where it drives with a full load
};

struct MapBarrier {
  std::string name;
  MapRect footprint;
  float height = 0.0f;
};

struct CityMap {
  std::string file;  // as given to the loader
  std::string title;
  float sizeX = 0.0f, sizeZ = 0.0f;  // the ground spans [-size/2, size/2] on each axis
  engine::Vector3 leaderStart{0.0f};
  std::vector<MapRect> streets;
  std::vector<MapHouse> houses;
  std::vector<MapScenery> scenery;
  std::vector<MapCullingParent> cullingParents;
  std::vector<engine::Vector3> humanSpawns;
  std::vector<MapSoldierArea> soldierAreas;
  std::vector<MapSpot> carSpots;
  std::vector<engine::Vector3> policeLoop;  // driven in this order, back to the first
  // Mission points: shown only in the map's special level, where the barriers go.
  std::vector<MapEscapeTruck> escapeTrucks;
  std::vector<MapSpot> cannons;
  std::vector<MapBarrier> barriers;

  [[nodiscard]] MapRect Ground() const {
    return {-sizeX * 0.5f, -sizeZ * 0.5f, sizeX * 0.5f, sizeZ * 0.5f};
  }
};
