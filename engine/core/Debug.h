#pragma once
// The debug log. Lines keep their colour tags ("<color=red>...</color>") as written;
// tests can capture what was logged through SetSink.
#include <functional>
#include <string>

namespace engine {

enum class LogType { Log, Warning, Error };

class Debug {
 public:
  static void Log(const std::string& message);
  static void LogWarning(const std::string& message);
  static void LogError(const std::string& message);

  // A sink sees every line after it is written to the log. Pass nullptr to remove it.
  static void SetSink(std::function<void(LogType, const std::string&)> sink);
  // Lines below this level are not printed (they still reach the sink). Default: Log.
  static void SetPrintLevel(LogType level);
  // Whether a line of `type` would be printed or reach a sink: callers skip building lines
  // nobody reads.
  [[nodiscard]] static bool IsWritten(LogType type);
};

}  // namespace engine
