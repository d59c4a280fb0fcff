#pragma once
// The remote configuration the server pushes; stored at once.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/RemoteConfigData.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCRemoteConfig : public SCMessageOf<SCRemoteConfig> {
 public:
  static constexpr const char* kTypeName = "SCRemoteConfig";
  std::optional<RemoteConfigData> remoteConfigData;  // a fresh default record when absent
  std::map<std::string, engine::Json> mapKeyValue;   // field name -> value
  std::string GetEvent() const override { return "sc_remote_config"; }
  void OnData() override;

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
    visit("remoteConfigData", self.remoteConfigData);
    visit("mapKeyValue", self.mapKeyValue);
  }
};

}  // namespace DADav
