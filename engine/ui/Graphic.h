#pragma once
// Base of everything the UI draws: a colour, and on/off through `enabled`. A graphic is drawn
// and seen by UIQuery only while it is enabled and its object is active in the hierarchy.
#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class RectTransform;
class Tween;

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;  // takes pointer presses (a button under it gets them)

  // The object's RectTransform, added if missing.
  RectTransform* rectTransform();
  // Colour tweens; the graphic is their target, so they end with it.
  Tween& ColorTo(Color end, float duration);
  Tween& FadeTo(float alpha, float duration);
};

}  // namespace engine
