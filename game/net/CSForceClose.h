#pragma once
// A message of the game without fields beyond the base; nothing in the game sends it.
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

class CSForceClose : public DADav::CSMessageOf<CSForceClose> {
 public:
  static constexpr const char* kTypeName = "CSForceClose";
  std::string GetEvent() const override { return DADav::CoreEvents::CS_FORCE_CLOSE; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    DADav::CSMessage::Fields(self, visit);
  }
};
