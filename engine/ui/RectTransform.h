#pragma once
// Where a UI element sits inside its parent's rectangle. Anchors (fractions of the parent's
// size) pin the element's corners to the parent; the size adds to the anchored span; the pivot
// (fractions of the element's own size) is the point that the anchored position places, and the
// point the element scales around.
//
// The anchored position is the transform's local x and y, so moves, shakes and punches on the
// transform move UI elements too; the transform's local scale scales the element and its
// children. Objects between a Canvas and an element that have no RectTransform fill their
// parent, offset by their local position.
//
// Canvas units: the root Canvas spans the screen divided by its scale factor (see
// CanvasScaler); ScreenRect() gives pixels, origin at the lower-left corner, y up.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Canvas;
class GameObject;

class RectTransform final : public Component {
 public:
  enum class Axis { Horizontal, Vertical };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  // The size beyond the span between the anchors: the full size when both anchors coincide.
  Vector2 sizeDelta{100.0f, 100.0f};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 p);
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent: anchors (0,0)-(1,1), no offsets.
  void Stretch();
  // The lower-left and upper-right edges as offsets from their anchors; setting them keeps the
  // anchors and changes the size and position.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsets(Vector2 min, Vector2 max);
  // Sets the element's size along one axis, whatever its anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The element's size in its own (unscaled) units, for the current parent size.
  Vector2 Size() const;
  // The rectangle in canvas units, with the scale of the element and of its parents applied.
  Rect CanvasRect() const;
  // The same in screen pixels.
  Rect ScreenRect() const;
  // Nearest Canvas in this object or its parents (null when the element is not under one).
  Canvas* canvas() const;

  // The object's RectTransform, added if it has none. Asserts on null.
  static RectTransform* Ensure(GameObject* go);

 private:
  struct Frame {
    Vector2 origin{0.0f};  // lower-left corner in canvas units
    Vector2 scale{1.0f};   // canvas units per local unit
    Vector2 size{0.0f};    // in local units
  };
  friend class Canvas;
  static Frame FrameOf(const Transform* t);
  Vector2 SizeIn(Vector2 parentSize) const;
};

}  // namespace engine
