/*
 * Carries out parsed scenario commands in order against the running game and stops at the first
 * failure. Execute returns each outcome as text, where empty means success, and Run turns the
 * first non-empty text into a FAIL line that carries the script's line number. Commands that wait
 * step the runtime themselves, while those that press, steer or read go through the hooks. State
 * passes from one command to the next only through the game, so their order in the script matters.
 */
#include "app/driver/ScenarioDriver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace horde::driver {
namespace {

// A finite decimal number: "nan" and "inf" would make a wait do nothing or never end.
bool ParseNumber(const std::string& s, double& out) {
  // strtod reads nothing from an empty string and leaves end on its terminator, so without this
  // test "" would pass as 0.
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole string has to be consumed: "5s" stops at the 's' and is refused. "1e999" overflows
  // to infinity and fails the isfinite test.
  return end && *end == '\0' && std::isfinite(out);
}

// Puts words split by the parser back together with single blanks, so an unquoted label or text
// may hold several words: tap Play Again looks for "Play Again". Repeated blanks survive only
// inside quotes.
std::string JoinArgs(const std::vector<std::string>& args, size_t from) {
  std::string out;
  for (size_t i = from; i < args.size(); ++i) {
    if (i > from) out += ' ';
    out += args[i];
  }
  return out;
}

}  // namespace

int ScenarioDriver::Run(const std::vector<ScenarioCommand>& commands) {
  for (size_t i = 0; i < commands.size(); ++i) {
    const ScenarioCommand& cmd = commands[i];
    // Commands left when the game has quit never run: that is no success.
    if (engine::Runtime::Get().HasQuit()) {
      // The count includes the current command: with 5 commands and the quit noticed at i = 3, it
      // reports 2 not run. A quit during the last command is not a failure, as no check follows
      // it.
      out_ << "FAIL: line " << cmd.line << ": the game quit before this command ("
           << commands.size() - i << " not run)" << std::endl;
      return 1;
    }
    std::string failure = Execute(cmd);
    if (!failure.empty()) {
      out_ << "FAIL: line " << cmd.line << ": " << failure << std::endl;
      return 1;
    }
  }
  return 0;
}

std::string ScenarioDriver::Execute(const ScenarioCommand& cmd) {
  engine::Runtime& rt = engine::Runtime::Get();
  const auto& a = cmd.args;
  if (cmd.name == "wait") {
    double s;
    if (a.size() != 1 || !ParseNumber(a[0], s) || s < 0) return "usage: wait SECONDS";
    rt.RunFor(s);
    return "";
  }
  if (cmd.name == "wait-real") {
    // Frames paced to the wall clock, for what needs real time to pass (the server link).
    double s;
    if (a.size() != 1 || !ParseNumber(a[0], s) || s < 0) return "usage: wait-real SECONDS";
    auto start = std::chrono::steady_clock::now();
    // The small allowance absorbs rounding in the summed frame times, which could otherwise cost
    // one frame too many.
    double end = engine::Time::unscaledTimeAsDouble + s - 1e-9;
    while (engine::Time::unscaledTimeAsDouble < end && !rt.HasQuit()) {
      rt.Step();
      // Game time passed since the command began. Sleeping until a point counted from the start,
      // not for a length per frame, lets the frames after a slow one catch up, so delays do not
      // add up.
      double elapsed = engine::Time::unscaledTimeAsDouble - (end - s);
      std::this_thread::sleep_until(start + std::chrono::duration<double>(elapsed));
    }
    return "";
  }
  if (cmd.name == "until-scene") {
    double limit = 30;
    if (a.empty() || a.size() > 2 || (a.size() == 2 && !ParseNumber(a[1], limit)))
      return "usage: until-scene NAME [SECONDS]";
    double end = engine::Time::unscaledTimeAsDouble + limit;
    // The scene is tested before the quit and the limit, so a scene that is already active passes
    // without a step, even with a limit of 0.
    while (engine::SceneManager::GetActiveScene().name != a[0]) {
      if (rt.HasQuit()) return "the game quit before scene \"" + a[0] + "\"";
      if (engine::Time::unscaledTimeAsDouble >= end)
        return "scene \"" + a[0] + "\" not reached within " + std::to_string(limit) + " s";
      rt.Step();
    }
    return "";
  }
  if (cmd.name == "tap") {
    if (a.empty()) return "usage: tap LABEL";
    std::string label = JoinArgs(a, 0);
    // A label without a pressable button, or an unset hook, is only reported as ignored; the
    // scenario goes on.
    bool pressed = hooks_.tap && hooks_.tap(label);
    out_ << (pressed ? "tapped " : "tap ignored ") << label << std::endl;
    return "";
  }
  if (cmd.name == "joystick") {
    double x, y;
    if (a.size() != 2 || !ParseNumber(a[0], x) || !ParseNumber(a[1], y))
      return "usage: joystick X Y";
    if (!hooks_.joystick) return "no joystick in this build";
    hooks_.joystick(static_cast<float>(x), static_cast<float>(y));
    return "";
  }
  if (cmd.name == "net") {
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off")) return "usage: net on|off";
    if (hooks_.net) hooks_.net(a[0] == "on");
    return "";
  }
  if (cmd.name == "ad") {
    if (!hooks_.ad) return "adverts are not available yet";
    // The hook follows the same convention as Execute, empty for success, so its text is passed on
    // as it is.
    return hooks_.ad(a);
  }
  if (cmd.name == "dump") {
    if (!hooks_.dump) return "dump is not available";
    out_ << hooks_.dump().dump() << std::endl;
    return "";
  }
  if (cmd.name == "expect-text") {
    if (a.size() < 2) return "usage: expect-text PATH TEXT";
    std::string want = JoinArgs(a, 1);
    // An unset hook gives the same empty result as a path without text, and both fail the command.
    auto got = hooks_.readText ? hooks_.readText(a[0]) : std::nullopt;
    if (!got) return "no active text at " + a[0];
    if (*got != want)
      return "text at " + a[0] + " reads \"" + *got + "\", expected \"" + want + "\"";
    return "";
  }
  if (cmd.name == "expect-fill") {
    double want, tolerance = 0.01;
    if (a.size() < 2 || a.size() > 3 || !ParseNumber(a[1], want) ||
        (a.size() == 3 && !ParseNumber(a[2], tolerance)))
      return "usage: expect-fill PATH VALUE [TOLERANCE]";
    auto got = hooks_.readFill ? hooks_.readFill(a[0]) : std::nullopt;
    if (!got) return "no shown image at " + a[0];
    // The image holds a float and the script gives a double, so 0.3 would rarely match exactly.
    // With the default tolerance, 0.5 accepts 0.495 and refuses 0.52.
    if (std::abs(*got - want) > tolerance)
      return "fill at " + a[0] + " is " + std::to_string(*got) + ", expected " + a[1];
    return "";
  }
  if (cmd.name == "screenshot") {
    if (a.size() != 1) return "usage: screenshot FILE";
    if (!hooks_.screenshot) return "screenshot needs the window: run without --headless";
    std::string error = hooks_.screenshot(a[0]);
    if (!error.empty()) return "screenshot: " + error;
    out_ << "screenshot " << a[0] << std::endl;
    return "";
  }
  if (cmd.name == "quit") {
    // The request is followed by one step so that the runtime gets a frame in which to act on it.
    rt.RequestQuit();
    rt.Step();
    return "";
  }
  return "unknown command \"" + cmd.name + "\"";
}

}  // namespace horde::driver
