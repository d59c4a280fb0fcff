#pragma once
// Boots the game (data folder, stored settings, scenes, first scene) and runs it: in a window,
// or headless on the virtual clock with an optional scenario.
#include <functional>
#include <string>

#include "app/HordeOptions.h"
#include "engine/core/Json.h"

class AutoplayBot;

namespace horde {

class HordeApp {
 public:
  explicit HordeApp(HordeOptions options) : options_(std::move(options)) {}
  int Run();

 private:
  bool Boot();
  // On the virtual clock; `screenshot` saves what the window shows (unset without one).
  int RunHeadless(std::function<std::string(const std::string&)> screenshot = {});
  bool StartLevelFromCommandLine();
  engine::Json Dump() const;
  void PrintAutoplaySummary() const;

  // A headless autoplay run without a script stops after this much real time at the latest.
  static constexpr double kAutoplayLimitSeconds = 1200.0;

  HordeOptions options_;
  AutoplayBot* bot_ = nullptr;  // owned by its scene object; lives for the whole run
};

}  // namespace horde
