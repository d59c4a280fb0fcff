#pragma once
// One advert shown. Storable in the important-message file.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSAdLog : public CSMessageOf<CSAdLog> {
 public:
  static constexpr const char* kTypeName = "CSAdLog";
  std::string sessionId;  // the ad session this advert opens
  std::string type;       // "RewardedVideo", "Interstitial"
  std::string adId;
  std::string adSource;
  std::string adName;
  std::string adWhere;
  int32_t level = 0;
  std::string GetEvent() const override { return CoreEvents::CS_AD_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("sessionId", self.sessionId);
    visit("type", self.type);
    visit("adId", self.adId);
    visit("adSource", self.adSource);
    visit("adName", self.adName);
    visit("adWhere", self.adWhere);
    visit("level", self.level);
  }
};

}  // namespace DADav
