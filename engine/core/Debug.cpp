/*
 * Sends each log line to a coloured stderr logger and then to an optional sink. All entry points
 * share one LogState, made on first use, and go through Write, which applies the print level to
 * the logger only.
 */
#include "engine/core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/LogColours.h"

namespace engine {
namespace {

struct LogState {
  std::function<void(LogType, const std::string&)> sink;
  LogType printLevel = LogType::Log;
  std::shared_ptr<spdlog::logger> logger;

  bool terminal = false;  // stderr is a terminal: colour tags become terminal colours
  LogState() {
    // stderr, so the scenario driver's stdout stays machine-readable.
    logger = spdlog::stderr_color_st("horde");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
    // An empty NO_COLOR counts as unset; any other value turns the tag colours off.
    const char* noColour = std::getenv("NO_COLOR");
    terminal = ::isatty(STDERR_FILENO) == 1 && !(noColour && *noColour);
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogType type, const std::string& message) {
  LogState& s = State();
  // With the level at Warning, a Log line (0 < 1) is not printed but still reaches the sink below.
  if (static_cast<int>(type) >= static_cast<int>(s.printLevel)) {
    const std::string line =
        s.terminal ? LogColours::ForTerminal(message) : LogColours::Plain(message);
    switch (type) {
      case LogType::Log:
        s.logger->info(line);
        break;
      case LogType::Warning:
        s.logger->warn(line);
        break;
      case LogType::Error:
        s.logger->error(line);
        break;
    }
  }
  // The sink gets the message as passed in, colour tags included, not the converted `line`.
  if (s.sink) s.sink(type, message);
}

}  // namespace

void Debug::Log(const std::string& message) { Write(LogType::Log, message); }
void Debug::LogWarning(const std::string& message) { Write(LogType::Warning, message); }
void Debug::LogError(const std::string& message) { Write(LogType::Error, message); }
void Debug::SetSink(std::function<void(LogType, const std::string&)> sink) {
  State().sink = std::move(sink);
}
void Debug::SetPrintLevel(LogType level) { State().printLevel = level; }
bool Debug::IsWritten(LogType type) {
  const LogState& s = State();
  // Must mirror the two tests in Write, or callers would skip lines that have a reader. With a
  // sink set, every type counts as written.
  return s.sink || static_cast<int>(type) >= static_cast<int>(s.printLevel);
}

}  // namespace engine
