// A scenario script as the driver reads it, then run against an empty game with no hooks: it
// parses or names the line at fault, and running it ends with a result, never a crash. Waits
// longer than two seconds are left out so that a long wait is not taken for a hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "app/driver/ScenarioDriver.h"
#include "app/driver/ScenarioScript.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "fuzz/FuzzCheck.h"

using horde::driver::ScenarioCommand;

namespace {

// True for a command whose run could take more than a couple of seconds of virtual time.
bool TakesLong(const ScenarioCommand& command) {
  if (command.name == "wait-real") return true;  // wall-clock time
  const std::vector<std::string>& a = command.args;
  const std::string* seconds = nullptr;
  if (command.name == "wait" && a.size() == 1) seconds = &a[0];
  if (command.name == "until-scene" && a.size() == 1) return true;  // 30 s by default
  if (command.name == "until-scene" && a.size() == 2) seconds = &a[1];
  if (!seconds) return false;  // a usage error, at once
  const double value = std::strtod(seconds->c_str(), nullptr);
  return value > 2.0;  // not NaN: a wait of NaN seconds must be refused, not run
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](engine::LogType, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto parsed = horde::driver::ParseScenario(text);
  if (!parsed.error.empty()) {
    FUZZ_CHECK(parsed.commands.empty());
    FUZZ_CHECK(parsed.error.rfind("line ", 0) == 0);
    return 0;
  }
  int lastLine = 0;
  std::vector<ScenarioCommand> runnable;
  for (const ScenarioCommand& command : parsed.commands) {
    FUZZ_CHECK(command.line > lastLine);  // a quoted "" may name a command: unknown, then
    lastLine = command.line;
    if (!TakesLong(command)) runnable.push_back(command);
  }
  engine::Runtime::Get().Reset();
  engine::SceneManager::CreateActiveScene("Boot");
  std::ostringstream out;
  horde::driver::ScenarioDriver driver({}, out);
  const int status = driver.Run(runnable);
  FUZZ_CHECK(status == 0 || status == 1);
  engine::Runtime::Get().Reset();
  return 0;
}
