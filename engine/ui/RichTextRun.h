#pragma once
// One piece of a parsed rich text: a stretch of text in one colour, or an inline sprite.
#include <optional>
#include <string>

#include "engine/ui/Color.h"

namespace engine {

struct RichTextRun {
  enum class Kind { Text, Sprite };
  Kind kind = Kind::Text;
  std::string text;            // Text runs: the characters, tags removed
  std::optional<Color> color;  // nullopt: the component's own colour
  int sprite = -1;             // Sprite runs: the index in the text's sprite sheet

  bool operator==(const RichTextRun& o) const {
    return kind == o.kind && text == o.text && color == o.color && sprite == o.sprite;
  }
};

}  // namespace engine
