#pragma once
// The server's order to quit the application at once; nothing beyond what is stored is saved.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

class SCForceClose : public DADav::SCMessageOf<SCForceClose> {
 public:
  static constexpr const char* kTypeName = "SCForceClose";

  std::string GetEvent() const override { return DADav::CoreEvents::SC_FORCE_CLOSE; }
  void OnData() override;

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    DADav::SCMessage::Fields(self, visit);
  }
};
