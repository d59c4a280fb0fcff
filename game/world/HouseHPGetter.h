#pragma once
// Hit-point factor and human capacity by house size class (1 to 5).
#include <cstdint>
#include <utility>

class HouseHPGetter {
 public:
  HouseHPGetter() = delete;
  // (factor, capacity); a level outside 1..5 gives (1, 1).
  [[nodiscard]] static std::pair<int32_t, int32_t> SetUpHouseHitPoint(int32_t houseLevel);
};
