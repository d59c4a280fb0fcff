#pragma once
// Pure placement rules of the renderer: fills, text boxes, shape colours. No GL here, so the
// rules are testable without a display. Screen coordinates are pixels, origin bottom-left.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RichTextRun.h"
#include "engine/ui/Text.h"

namespace engine {

class RenderLayout {
 public:
  // The part of `r` an Image of the given fill shows. Radial fills are drawn as a linear
  // sweep (vertical for Radial90/180/360), which reads the same on bars and timers.
  static Rect FilledRect(const Rect& r, Image::FillMethod method, int fillOrigin, float amount);

  // A triangle fan (the centre first) of a radial fill of `amount` from the edge `fillOrigin`
  // names (0 bottom, 1 right, 2 top, 3 left), out to the rect's edges or, when `round`, to the
  // ellipse inside it. Empty when nothing shows.
  static std::vector<Vector2> RadialFan(const Rect& r, int fillOrigin, bool clockwise, float amount,
                                        bool round);
  // Sprites we draw as ellipses rather than rectangles (rings, knobs, circles, icons).
  static bool IsRoundSprite(const std::string& sprite);

  // What a whole (unfilled) image draws as, by its sprite's name: a rectangle, an ellipse, an
  // arrowhead pointing along the image's +x, a cross (a result's fail) or a tick (its victory).
  enum class SpriteShape { Rect, Round, Arrow, Cross, Tick };
  static SpriteShape ShapeOf(const std::string& sprite);
  // The triangle fans (each one's first point its hub) that draw `shape` filling `r`, turned
  // `degrees` counter-clockwise about the point `pivot` names inside r (0..1 on each axis).
  static std::vector<std::vector<Vector2>> ShapeFans(SpriteShape shape, const Rect& r,
                                                     Vector2 pivot, float degrees);
  // Degrees counter-clockwise on the screen that a UI object's world rotation turns its +x by.
  static float ScreenAngle(Quaternion rotation);

  // Lower-left corner of a text block of `textSize` aligned inside `box`.
  static Vector2 TextOrigin(const Rect& box, Vector2 textSize, TextAlignment alignment);

  // Text point size in pixels for a font size in canvas units; kept in a sane range.
  static int PixelFontSize(float canvasFontSize, float scaleFactor);

  // Colour a collider is drawn in, by its object's tag; triggers fade.
  static Color ShapeColor(const std::string& tag, bool isTrigger);
  // Objects that are never drawn (invisible walls).
  static bool IsHidden(const std::string& tag);

  // What a rich text draws as one block: sprites as a diamond glyph, and the runs' colour when
  // every coloured run agrees (mixed colours fall back to the component's own colour).
  struct TextBlock {
    std::string text;
    Color color;
  };
  static TextBlock RichBlock(const std::vector<RichTextRun>& runs, const Color& base);

  // A colour light enough that a dark shadow under it helps it read (relative luminance above 0.15:
  // reds and lighter).
  static bool IsLight(const Color& c);
  // A button's graphic when the button cannot be pressed.
  static Color DisabledTint(const Color& c);
  // A button's graphic while a pointer holds it down.
  static Color PressedTint(const Color& c);
};

}  // namespace engine
