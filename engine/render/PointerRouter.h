#pragma once
// Where a pointer's press goes, in screen points (pixels from the bottom-left): while an
// advert shows, to its two buttons only; else a press on a pressable button taps it on
// release if the pointer is still over it; any other press drags the active joystick. A press
// inside a list view that moves more than kScrollSlop pixels scrolls the list like a finger
// drag instead, and taps nothing; the mouse wheel scrolls the list under the pointer.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/AdOverlayLayout.h"

namespace engine {

class Button;
class Joystick;
class RecycledListView;

class PointerRouter {
 public:
  void Down(Vector2 p, Vector2 screenSize);
  void Drag(Vector2 p);
  void Up(Vector2 p, Vector2 screenSize);
  void Cancel();  // lets go of whatever the pointer holds, tapping nothing
  // Scrolls the list under `p` by `lines` wheel notches (positive: towards the end).
  void Wheel(Vector2 p, float lines);

  static constexpr float kScrollSlop = 12.0f;  // pixels before a press becomes a drag
  static constexpr float kWheelStep = 120.0f;  // canvas units per wheel notch
  // The topmost active list whose visible area holds the screen point, or null.
  static RecycledListView* ListAt(Vector2 p);

  bool HoldsJoystick() const { return dragged_.get() != nullptr; }
  Button* HeldButton() const { return pressed_.get(); }  // drawn pressed until release

 private:
  bool down_ = false;
  bool scrolling_ = false;
  Vector2 last_{0.0f};
  float travelled_ = 0.0f;
  Ref<RecycledListView> list_;
  Ref<Button> pressed_;
  Ref<Joystick> dragged_;
  AdOverlayLayout::Hit adHit_ = AdOverlayLayout::Hit::None;
};

}  // namespace engine
