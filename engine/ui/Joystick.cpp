/*
 * Turns pointer travel, or a value given directly, into a deflection. SetValue clamps it and hands
 * it to Store, which moves the handle and raises the event; OnDisable resets the fields itself,
 * without the event.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 Joystick::Clamp(Vector2 v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) return Vector2(0.0f);
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  // Scaling both axes keeps the direction: (3, 4) becomes (0.6, 0.8).
  if (len > 1.0f) v /= len;
  // Rounding may leave a hair past the unit box after the division.
  v.x = Math::Clamp(v.x, -1.0f, 1.0f);
  v.y = Math::Clamp(v.y, -1.0f, 1.0f);
  return v;
}

void Joystick::SetValue(Vector2 v) {
  if (!isActiveAndEnabled()) return;
  Store(Clamp(v));
}

void Joystick::Store(Vector2 v) {
  if (handle) handle->SetAnchoredPosition(v * radius);
  if (v == value_) return;
  // Stored before raising, so a listener that calls value() reads the new deflection.
  value_ = v;
  onValueChanged.Raise(v);
}

// With scale factor 2 and radius 120, a drag of 240 pixels is a full deflection.
float Joystick::PixelsPerUnit() const {
  const Canvas* c = gameObject()->GetComponentInParent<Canvas>();
  float f = c ? c->scaleFactor() : 1.0f;
  return (f > 0.0f ? f : 1.0f) * (radius > 0.0f ? radius : 1.0f);
}

void Joystick::PointerDown(Vector2 screen) {
  if (!isActiveAndEnabled()) return;
  held_ = true;
  origin_ = screen;
  SetValue(Vector2(0.0f));
}

void Joystick::PointerDrag(Vector2 screen) {
  if (!held_) return;
  SetValue((screen - origin_) / PixelsPerUnit());
}

void Joystick::PointerUp() {
  held_ = false;
  SetValue(Vector2(0.0f));
}

void Joystick::OnDisable() {
  held_ = false;
  value_ = Vector2(0.0f);
  if (handle) handle->SetAnchoredPosition(Vector2(0.0f));
}

Joystick* Joystick::Active() {
  for (Joystick* j : GameObject::FindObjectsOfType<Joystick>())
    if (j->isActiveAndEnabled()) return j;
  return nullptr;
}

}  // namespace engine
