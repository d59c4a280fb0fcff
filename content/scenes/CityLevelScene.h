#pragma once
// "Level 1" and "Level 2": a level scene built from a city map (content/maps/map1.tmj for levels
// 0-9, map2.tmj for 10-19). The map is read and checked whole first; a map that fails builds
// nothing of the city, logs its fault and sends the game back to the start menu.
#include <string>

struct CityMap;

namespace content {

// Builds the level of map `mapIndex` (0 or 1) from its file beside the data tables.
void BuildCityLevelScene(int mapIndex);
// The same from any map file. False (after logging the fault and asking for the start menu)
// when the map does not load.
[[nodiscard]] bool BuildCityLevelFromFile(const std::string& path);
// Builds the level's objects from a checked map.
void BuildCityLevel(const CityMap& map);

}  // namespace content
