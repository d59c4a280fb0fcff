/*
 * Fills one network's record, where state 1 alone counts as available (0 or 2 gives false), and
 * prints it without Detail.
 */
#include "game/ads/AdsInformation.h"

#include <utility>

namespace TarvoSDK {

AdsInformation::AdsInformation(std::string name, int state, std::string id, std::string detail)
    : Name(std::move(name)), Available(state == 1), Id(std::move(id)), Detail(std::move(detail)) {}

std::string AdsInformation::ToString() const {
  return Name + ";" + (Available ? "True" : "False") + ";" + Id;
}

}  // namespace TarvoSDK
