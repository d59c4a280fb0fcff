#pragma once
// The colour tags of log messages ("<color=#0092cc>text</color>", also named colours such as
// "red") for a printed log line: as terminal colours when the output is a terminal, dropped
// otherwise. The text between the tags stays as it is; a tag that is not well formed is text.
#include <string>
#include <string_view>

namespace engine {

class LogColours {
 public:
  LogColours() = delete;

  // 24-bit terminal colour sequences in place of the tags (the colour before a tag comes back
  // at its closing tag).
  [[nodiscard]] static std::string ForTerminal(std::string_view text);
  // The text without its colour tags.
  [[nodiscard]] static std::string Plain(std::string_view text);
};

}  // namespace engine
