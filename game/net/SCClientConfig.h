/*
 * Carries seven switches from a server message into LogConfig: the codec fills the optionals
 * through Fields, then OnData copies them over.
 */
#pragma once
// The server's log switches.
#include <cstdint>
#include <optional>
#include <string>

#include "game/net/CoreEvents.h"
#include "game/net/SCMessage.h"

namespace DADav {

class SCClientConfig : public SCMessageOf<SCClientConfig> {
 public:
  static constexpr const char* kTypeName = "SCClientConfig";
  // A switch the message leaves out turns off (a server sends whole configurations).
  std::optional<bool> logAd;
  // An optional keeps "absent" apart from "false" during decoding; OnData then merges both into
  // off.
  std::optional<bool> logLevel;
  std::optional<bool> logInapp;
  std::optional<bool> logResource;
  std::optional<bool> logTimeLoadGame;
  std::optional<bool> logSessionMode;
  std::optional<bool> updateAccount;
  std::string GetEvent() const override { return CoreEvents::SC_CLIENT_CONFIG; }
  void OnData() override;

  // The base fields come first, then this class's own; a switch not visited here would stay empty
  // and so always turn off.
  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    SCMessage::Fields(self, visit);
    visit("logAd", self.logAd);
    visit("logLevel", self.logLevel);
    visit("logInapp", self.logInapp);
    visit("logResource", self.logResource);
    visit("logTimeLoadGame", self.logTimeLoadGame);
    visit("logSessionMode", self.logSessionMode);
    visit("updateAccount", self.updateAccount);
  }
};

}  // namespace DADav
