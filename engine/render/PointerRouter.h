#pragma once
// Where a pointer's press goes, in screen points (pixels from the bottom-left): while an
// advert shows, to its two buttons only; else a press on a pressable button taps it on
// release if the pointer is still over it; any other press drags the active joystick.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/AdOverlayLayout.h"

namespace engine {

class Button;
class Joystick;

class PointerRouter {
 public:
  void Down(Vector2 p, Vector2 screenSize);
  void Drag(Vector2 p);
  void Up(Vector2 p, Vector2 screenSize);
  void Cancel();  // lets go of whatever the pointer holds, tapping nothing

  bool HoldsJoystick() const { return dragged_.get() != nullptr; }
  Button* HeldButton() const { return pressed_.get(); }  // drawn pressed until release

 private:
  bool down_ = false;
  Ref<Button> pressed_;
  Ref<Joystick> dragged_;
  AdOverlayLayout::Hit adHit_ = AdOverlayLayout::Hit::None;
};

}  // namespace engine
