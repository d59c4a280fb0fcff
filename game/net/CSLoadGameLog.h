/*
 * Reports the loading time together with a level number, encoded through the shared field list.
 */
#pragma once
// How long the game took to load.
#include <cstdint>
#include <string>

#include "game/net/CSMessage.h"
#include "game/net/CoreEvents.h"

namespace DADav {

class CSLoadGameLog : public CSMessageOf<CSLoadGameLog> {
 public:
  static constexpr const char* kTypeName = "CSLoadGameLog";
  // 64 bits wide, unlike the level, so code that fills or reads it should not narrow it to
  // int32_t.
  int64_t timeLoadGame = 0;
  int32_t level = 0;
  std::string GetEvent() const override { return CoreEvents::CS_LOAD_GAME_LOG; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    CSMessage::Fields(self, visit);
    visit("timeLoadGame", self.timeLoadGame);
    visit("level", self.level);
  }
};

}  // namespace DADav
