#include "engine/core/Debug.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

namespace engine {
namespace {

struct LogState {
  std::function<void(LogType, const std::string&)> sink;
  LogType printLevel = LogType::Log;
  std::shared_ptr<spdlog::logger> logger;

  LogState() {
    // stderr, so the scenario driver's stdout stays machine-readable.
    logger = spdlog::stderr_color_st("horde");
    logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
  }
};

LogState& State() {
  static LogState state;
  return state;
}

void Write(LogType type, const std::string& message) {
  LogState& s = State();
  if (static_cast<int>(type) >= static_cast<int>(s.printLevel)) {
    switch (type) {
      case LogType::Log:
        s.logger->info(message);
        break;
      case LogType::Warning:
        s.logger->warn(message);
        break;
      case LogType::Error:
        s.logger->error(message);
        break;
    }
  }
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

}  // namespace engine
