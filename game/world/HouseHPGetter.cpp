/*
 * A fixed table in which toughness climbs faster than capacity: level 5 has nine times level 1's
 * factor.
 */
#include "game/world/HouseHPGetter.h"

std::pair<int32_t, int32_t> HouseHPGetter::SetUpHouseHitPoint(int32_t houseLevel) {
  switch (houseLevel) {
    case 1:
      return {1, 6};
    case 2:
      return {2, 8};
    case 3:
      return {3, 10};
    case 4:
      return {5, 15};
    case 5:
      return {9, 20};
    default:
      return {1, 1};
  }
}
