#pragma once
// Window input to the game: a press on a button taps it on release (if still over it), any
// other press drags the active joystick; WASD/arrows and a gamepad's left stick set the
// joystick while no pointer holds it. While an advert shows, presses go to its two buttons.
#include <SDL.h>

#include "engine/core/Object.h"
#include "engine/render/AdOverlayLayout.h"

namespace engine {
class Button;
class Joystick;
}  // namespace engine

namespace horde {

class DesktopInput {
 public:
  void Handle(const SDL_Event& ev, int windowW, int windowH, int drawableW, int drawableH);
  void Poll();    // keys and the gamepad, once a frame before the step
  void Cancel();  // lets go of whatever a pointer holds (focus lost, minimised)
  void Close();

 private:
  void PointerDown(engine::Vector2 p, int drawableW, int drawableH);
  void PointerUp(engine::Vector2 p, int drawableW, int drawableH);
  void OpenPad(int deviceIndex);

  bool pointerDown_ = false;
  engine::Ref<engine::Button> pressed_;
  engine::Ref<engine::Joystick> dragged_;
  engine::AdOverlayLayout::Hit adHit_ = engine::AdOverlayLayout::Hit::None;
  bool devicesDriving_ = false;  // keys or the pad moved the joystick last frame
  SDL_GameController* pad_ = nullptr;
};

}  // namespace horde
