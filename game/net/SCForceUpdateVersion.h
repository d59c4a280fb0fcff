/*
 * Defines a message that adds no fields to the four of its base and keeps the inherited empty
 * OnData, so handling it has no effect.
 */
#pragma once
// The server's update notice; changes nothing.
#include <cstdint>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

class SCForceUpdateVersion : public DADav::SCMessageOf<SCForceUpdateVersion> {
 public:
  static constexpr const char* kTypeName = "SCForceUpdateVersion";

  std::string GetEvent() const override { return DADav::CoreEvents::SC_FORCE_UPDATE_VERSION; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    DADav::SCMessage::Fields(self, visit);
  }
};
