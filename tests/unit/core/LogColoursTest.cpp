// Colour tags of log lines: terminal colours on a terminal, dropped elsewhere, text unchanged.
#include <gtest/gtest.h>

#include "engine/core/LogColours.h"

using engine::LogColours;

TEST(LogColoursTest, TagsBecomeTerminalColoursOrAreDroppedAndTheTextStays) {
  struct Case {
    const char* in;
    const char* plain;
    const char* terminal;
  };
  // Hex pairs become decimal: 0092cc gives 0, 146, 204. A closing tag brings back the enclosing
  // colour, or code 39, the terminal's default, when there is none. An unclosed colour is reset at
  // the end of the line. A tag with a malformed colour stays in the text, and so does its closing
  // tag.
  const Case cases[] = {
      {"<color=#0092cc>TarvoSDK: Not online</color>", "TarvoSDK: Not online",
       "\x1b[38;2;0;146;204mTarvoSDK: Not online\x1b[39m"},
      {"a <color=red>b <color=#00ff00>c</color> d</color> e", "a b c d e",
       "a \x1b[38;2;255;0;0mb \x1b[38;2;0;255;0mc\x1b[38;2;255;0;0m d\x1b[39m e"},
      {"<color=#12>not a colour</color>", "<color=#12>not a colour</color>",
       "<color=#12>not a colour</color>"},
      {"x < y and </color> alone", "x < y and </color> alone", "x < y and </color> alone"},
      {"<color=\"#FFFFFF\">unclosed", "unclosed", "\x1b[38;2;255;255;255munclosed\x1b[39m"},
      {"<sprite=0> <b>kept</b>", "<sprite=0> <b>kept</b>", "<sprite=0> <b>kept</b>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LogColours::Plain(c.in), c.plain) << c.in;
    EXPECT_EQ(LogColours::ForTerminal(c.in), c.terminal) << c.in;
  }
}
