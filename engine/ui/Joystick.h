#pragma once
// The on-screen joystick: a 2D deflection with each axis in [-1, 1] and a length of at most 1.
// Listeners on onValueChanged receive every change (releasing reports (0, 0)). The value is set
// by pointer input (press, drag, release on the desktop), by keys or a gamepad stick through
// SetValue, and by the scenario driver through UIQuery::SetJoystick.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class RectTransform;

class Joystick : public Behaviour {
 public:
  // Raised with the new value whenever it changes.
  Event<Vector2> onValueChanged;
  // How far the pointer travels, in canvas units, for a full deflection.
  float radius = 120.0f;
  // The knob, moved with the deflection when set (a child of the joystick's base).
  Ref<RectTransform> handle;

  Vector2 value() const { return value_; }
  bool isHeld() const { return held_; }
  // Clamps and stores the deflection; a non-finite value counts as released. Ignored while the
  // joystick is not active and enabled.
  void SetValue(Vector2 v);
  void Release() { SetValue(Vector2(0.0f)); }

  // Pointer input, in screen pixels: the press point becomes the joystick's centre.
  void PointerDown(Vector2 screen);
  void PointerDrag(Vector2 screen);
  void PointerUp();

  // The first active, enabled joystick (the level HUD has one).
  static Joystick* Active();
  // The deflection that SetValue would store for `v`.
  static Vector2 Clamp(Vector2 v);

  // Switching the joystick off forgets its deflection without raising: listeners may be going
  // away with the same scene. Listeners that must stop on it read value() or watch the object.
  void OnDisable() override;

 private:
  void Store(Vector2 v);
  float PixelsPerUnit() const;
  Vector2 value_{0.0f};
  Vector2 origin_{0.0f};
  bool held_ = false;
};

}  // namespace engine
