#pragma once
// Window input to the game: a press on a button taps it on release (if still over it), any
// other press drags the active joystick; WASD/arrows and a gamepad's left stick set the
// joystick while no pointer holds it. While an advert shows, presses go to its two buttons.
#include <SDL.h>

#include "engine/render/PointerRouter.h"

namespace horde {

class DesktopInput {
 public:
  void Handle(const SDL_Event& ev, int windowW, int windowH, int drawableW, int drawableH);
  void Poll();    // keys and the gamepad, once a frame before the step
  void Cancel();  // lets go of whatever a pointer holds (focus lost, minimised)
  void Close();
  const engine::Button* HeldButton() const { return pointer_.HeldButton(); }

 private:
  void OpenPad(int deviceIndex);

  engine::PointerRouter pointer_;
  bool devicesDriving_ = false;  // keys or the pad moved the joystick last frame
  SDL_GameController* pad_ = nullptr;
};

}  // namespace horde
