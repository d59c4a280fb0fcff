#pragma once
// Where the world-space canvases' images and texts land on the screen. Each element is drawn
// face-on at the projection of its own world position (a billboard), sized by its canvas units
// times its world scale, as seen at its depth; elements behind the camera are left out. The
// list is ordered far to near, so nearer texts and bars draw over farther ones. No GL here.
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Rect.h"

namespace engine {

class Camera;
class Image;
class Text;

struct WorldUiItem {
  const Image* image = nullptr;  // exactly one of image and text is set
  const Text* text = nullptr;
  Rect rect;                   // screen pixels, origin lower-left
  float pixelsPerUnit = 0.0f;  // screen pixels per canvas unit at the element's depth
  float depth = 0.0f;
};

class WorldUiLayout {
 public:
  // Every shown image and text under an active world-space root canvas.
  [[nodiscard]] static std::vector<WorldUiItem> Collect(const Camera& camera);

  // Moves each keep-clear text up until its drawn block (of the size `measure` gives, placed by
  // its alignment) covers none of the keep-clear texts placed before it; older texts (smaller
  // instance ids) keep their places. With a `screenWidth`, a block of a text anchored on the
  // screen that crosses one of its sides is first moved in whole. Other items stay.
  static void KeepClear(std::vector<WorldUiItem>& items,
                        const std::function<Vector2(const WorldUiItem&)>& measure,
                        float screenWidth = 0.0f);
};

}  // namespace engine
