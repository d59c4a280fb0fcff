#pragma once
// Runs a scenario against the running game, frame by frame on the virtual clock. What the
// commands touch (buttons, texts, the store, the ad network) is reached through hooks that the
// app wires up, so the driver itself knows no game code.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/driver/ScenarioScript.h"
#include "engine/core/Json.h"

namespace horde::driver {

struct DriverHooks {
  // Press the active, interactable button bound to `label`; false when there is none.
  std::function<bool(const std::string& label)> tap;
  std::function<void(float x, float y)> joystick;
  std::function<void(bool reachable)> net;
  // `ad ...` arguments; returns an error text, empty on success.
  std::function<std::string(const std::vector<std::string>& args)> ad;
  // The dump object (scene, time, timeScale, texts, buttons, store, events, ...).
  std::function<engine::Json()> dump;
  // The active text at a path, if any.
  std::function<std::optional<std::string>(const std::string& path)> readText;
  // The fill amount (0..1) of the shown image at a path, if any.
  std::function<std::optional<float>(const std::string& path)> readFill;
  // Saves what the window shows to a PNG file; an error text, empty on success. Unset when
  // there is no window (headless).
  std::function<std::string(const std::string& file)> screenshot;
};

class ScenarioDriver {
 public:
  ScenarioDriver(DriverHooks hooks, std::ostream& out) : hooks_(std::move(hooks)), out_(out) {}
  // Runs every command in order; returns 0, or 1 after printing "FAIL: ...".
  int Run(const std::vector<ScenarioCommand>& commands);

 private:
  // Empty on success, else the failure text.
  std::string Execute(const ScenarioCommand& cmd);
  DriverHooks hooks_;
  std::ostream& out_;
};

}  // namespace horde::driver
