/*
 * Loads one city map through CityMapLoader and turns the outcome into console text and an exit
 * code. A result without a map counts as the failure, so the error string is printed only then and
 * the counts are read only after that check.
 */
#include "app/CheckMap.h"

#include <iostream>

#include "content/citymap/CityMapLoader.h"

namespace horde {

int CheckMap(const std::string& path) {
  const CityMapLoadResult r = CityMapLoader::LoadFile(path);
  if (!r.map) {
    std::cerr << r.error << "\n";
    return 1;
  }
  const CityMap& m = *r.map;
  std::cout << path << ": ok, \"" << m.title << "\" " << m.sizeX << " x " << m.sizeZ
            << " units: " << m.houses.size() << " houses, " << m.humanSpawns.size()
            << " human spawn points, " << m.soldierAreas.size() << " soldier areas, "
            << m.carSpots.size() << " car spots, police loop of " << m.policeLoop.size()
            << " points, " << m.escapeTrucks.size() << " escape trucks, " << m.cannons.size()
            << " cannons, " << m.barriers.size() << " barriers\n";
  return 0;
}

}  // namespace horde
