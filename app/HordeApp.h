#pragma once
// Boots the game (data folder, stored settings, scenes, first scene) and runs it: in a window,
// or headless on the virtual clock with an optional scenario.
#include "app/HordeOptions.h"
#include "engine/core/Json.h"

namespace horde {

class HordeApp {
 public:
  explicit HordeApp(HordeOptions options) : options_(std::move(options)) {}
  int Run();

 private:
  bool Boot();
  int RunHeadless();
  bool StartLevelFromCommandLine();
  engine::Json Dump() const;

  HordeOptions options_;
};

}  // namespace horde
