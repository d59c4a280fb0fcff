#pragma once
// One ad network's state as the mediation-information provider reports it.
#include <string>

namespace TarvoSDK {

class AdsInformation {
 public:
  AdsInformation(std::string name, int state, std::string id, std::string detail);

  std::string Name;        // the network's name as reported
  bool Available = false;  // the network has an advert ready (state 1)
  std::string Id;          // the advert unit (placement) id
  std::string Detail;      // the network's configuration as reported (JSON text)

  // "Name;True;Id" (or False), without spaces.
  std::string ToString() const;
};

}  // namespace TarvoSDK
