#pragma once
// A text with inline tags:
//   <color=#RRGGBB>...</color>  (also #RRGGBBAA, a quoted value, or black, blue, green, orange,
//                                purple, red, white, yellow; colours nest; an unclosed one runs
//                                to the end)
//   <sprite=N>, <sprite index=N> an inline sprite N of the text's sprite sheet
// Tag names are case-insensitive. Anything else in angle brackets, a tag that is malformed
// (a bad colour, a sprite that is not a whole number) and a </color> with no colour open are
// kept as text, so nothing the game writes is silently lost.
#include <string>
#include <vector>

#include "engine/ui/RichTextRun.h"
#include "engine/ui/Text.h"

namespace engine {

class RichText : public Text {
 public:
  std::string spriteSheet;  // the renderer's sheet for <sprite=N>; empty = its default

  // The runs of `text`, parsed on first use after each change.
  const std::vector<RichTextRun>& runs() const;
  // The characters of the text runs: "<color=#68E300>12/20</color>" reads "12/20".
  std::string plainText() const;
  // The plain text with each sprite written as <sprite=N>, as UIQuery and the scenario driver
  // show it: "Get a <sprite=0>".
  std::string DisplayText() const override;

  static std::vector<RichTextRun> Parse(const std::string& source);

 private:
  mutable std::string parsedSource_;
  mutable std::vector<RichTextRun> runs_;
  mutable bool parsed_ = false;
};

}  // namespace engine
