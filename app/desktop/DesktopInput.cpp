/*
 * Feeds mouse, keyboard and gamepad into the game. Handle takes single events: mouse actions go to
 * the pointer, back and confirm keys to the screen shortcuts. Poll runs once per frame and turns
 * held keys or the pad's left stick into the on-screen joystick's value. The pointer comes first:
 * while it holds the joystick, Poll leaves it alone.
 */
#include "app/desktop/DesktopInput.h"

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/Debug.h"
#include "engine/render/InputMapping.h"
#include "engine/ui/Joystick.h"
#include "game/menus/ScreenShortcuts.h"

namespace horde {

using engine::InputMapping;
using engine::Vector2;

// Mouse positions arrive in window units and are converted to drawable pixels before the pointer
// sees them, so both sizes must be those of the current frame.
void DesktopInput::Handle(const SDL_Event& ev, int winW, int winH, int drawW, int drawH) {
  switch (ev.type) {
    case SDL_MOUSEBUTTONDOWN:
      if (ev.button.button == SDL_BUTTON_LEFT)
        pointer_.Down(
            InputMapping::WindowToScreen(ev.button.x, ev.button.y, winW, winH, drawW, drawH),
            Vector2(drawW, drawH));
      break;
    case SDL_MOUSEBUTTONUP:
      if (ev.button.button == SDL_BUTTON_LEFT)
        pointer_.Up(
            InputMapping::WindowToScreen(ev.button.x, ev.button.y, winW, winH, drawW, drawH),
            Vector2(drawW, drawH));
      break;
    case SDL_MOUSEMOTION:
      pointer_.Drag(
          InputMapping::WindowToScreen(ev.motion.x, ev.motion.y, winW, winH, drawW, drawH));
      break;
    case SDL_MOUSEWHEEL: {
      int x = 0, y = 0;
      // The pointer's position is asked for separately, so that the list under the cursor is the
      // one that scrolls.
      SDL_GetMouseState(&x, &y);
      // Wheel up shows earlier rows, as in any list.
      const float lines = static_cast<float>(
          ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? ev.wheel.y : -ev.wheel.y);
      // Both wheel directions end up with one sign: a roll reported as 1 normally, or as -1 when
      // flipped, gives -1 line.
      pointer_.Wheel(InputMapping::WindowToScreen(x, y, winW, winH, drawW, drawH), lines);
      break;
    }
    case SDL_KEYDOWN:
      // Repeats are dropped, so a held key acts once. While an advert shows, keys and pad buttons
      // must not reach the screen behind it.
      if (ev.key.repeat || engine::AdNetwork::Control().IsShowing()) break;
      if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
        (void)ScreenShortcuts::Back();
      else if ((ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER ||
                ev.key.keysym.sym == SDLK_SPACE) &&
               !(ev.key.keysym.mod & KMOD_ALT))
        (void)ScreenShortcuts::Confirm();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
      if (engine::AdNetwork::Control().IsShowing()) break;
      if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_A) (void)ScreenShortcuts::Confirm();
      if (ev.cbutton.button == SDL_CONTROLLER_BUTTON_B ||
          ev.cbutton.button == SDL_CONTROLLER_BUTTON_BACK)
        (void)ScreenShortcuts::Back();
      break;
    case SDL_WINDOWEVENT:
      // The button may be released over another window, in which case no release arrives here.
      if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Cancel();
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // Only one pad is used at a time. In this event the number is a device index, while on
      // removal it is an instance id, hence the different test below.
      if (!pad_) OpenPad(ev.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (pad_ && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_)) == ev.cdevice.which) {
        SDL_GameControllerClose(pad_);
        pad_ = nullptr;
      }
      break;
    default:
      break;
  }
}

void DesktopInput::OpenPad(int deviceIndex) {
  // A failed open leaves the pad null, and Poll tries again in the next frame.
  pad_ = SDL_GameControllerOpen(deviceIndex);
  if (pad_) engine::Debug::Log(std::string("Gamepad: ") + SDL_GameControllerName(pad_));
}

void DesktopInput::Cancel() { pointer_.Cancel(); }

void DesktopInput::Poll() {
  // Finds a replacement after the current pad was unplugged, taking the first device that SDL
  // knows as a game controller.
  if (!pad_) {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_IsGameController(i)) {
        OpenPad(i);
        break;
      }
  }
  if (pointer_.HoldsJoystick()) return;  // the pointer has the stick
  const Uint8* keys = SDL_GetKeyboardState(nullptr);
  Vector2 v = InputMapping::KeyStick(keys[SDL_SCANCODE_W] || keys[SDL_SCANCODE_UP],
                                     keys[SDL_SCANCODE_S] || keys[SDL_SCANCODE_DOWN],
                                     keys[SDL_SCANCODE_A] || keys[SDL_SCANCODE_LEFT],
                                     keys[SDL_SCANCODE_D] || keys[SDL_SCANCODE_RIGHT]);
  // The keyboard wins; the pad is read only when the keys give no direction.
  if (v == Vector2(0.0f) && pad_) {
    v = InputMapping::GamepadStick(SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX),
                                   SDL_GameControllerGetAxis(pad_, SDL_CONTROLLER_AXIS_LEFTY));
  }
  // Zeroing the value, rather than returning, lets the code below release a stick that was being
  // pushed when the advert opened.
  if (engine::AdNetwork::Control().IsShowing()) v = Vector2(0.0f);
  engine::Joystick* j = engine::Joystick::Active();
  if (!j) {
    // With no joystick there is nothing left to release, and a later one must not be released for
    // a push it never got.
    devicesDriving_ = false;
    return;
  }
  if (v != Vector2(0.0f)) {
    j->SetValue(v);
    devicesDriving_ = true;
  } else if (devicesDriving_) {
    // Released once, and only if these devices moved it last. Releasing in every idle frame would
    // wipe out a value set by something else.
    j->Release();
    devicesDriving_ = false;
  }
}

void DesktopInput::Close() {
  if (pad_) SDL_GameControllerClose(pad_);
  // Cleared so that a second call does nothing.
  pad_ = nullptr;
}

}  // namespace horde
