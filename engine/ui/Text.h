#pragma once
// A UI text label: the string is drawn as written, in one colour. RichText adds inline tags.
#include <cstdint>
#include <string>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

class Text : public Graphic {
 public:
  std::string text;        // UTF-8; "\n" breaks lines
  float fontSize = 36.0f;  // canvas units
  TextAlignment alignment = TextAlignment::MiddleCenter;
  std::string font;  // font name for the renderer; empty = its default
  bool wordWrap = true;
  // In a world-space canvas: drawn clear of the other such texts, moved up over one it would
  // cover (chatter of neighbours, several last words).
  bool keepClear = false;
  // Which of two such texts is the newer: the later shown when set (a floating text handed out
  // again is new however old its object), else the later made.
  uint64_t shownOrder = 0;

  // What a reader sees, as UIQuery reports it: the text itself here; RichText drops its colour
  // tags.
  virtual std::string DisplayText() const { return text; }
};

}  // namespace engine
