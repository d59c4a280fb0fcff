#pragma once
// A scenario: one command a line, words separated by blanks, "double quotes" around words that
// hold blanks, '#' starting a comment outside quotes.
#include <optional>
#include <string>
#include <vector>

namespace horde::driver {

struct ScenarioCommand {
  int line = 0;
  std::string name;
  std::vector<std::string> args;
};

struct ScenarioParseResult {
  std::vector<ScenarioCommand> commands;
  std::string error;  // empty when the whole text parsed
};

ScenarioParseResult ParseScenario(const std::string& text);

}  // namespace horde::driver
