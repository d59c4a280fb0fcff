#pragma once
// Draws a frame of the desktop window with OpenGL 2.1 (fixed function): every active collider
// as a shaded box, sphere or capsule seen from Camera::main (faded triggers after the opaque
// shapes), then the screen-space canvases in sorting order, then the advert overlay.
// Needs a current GL context; the caller owns the window.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ShapeMesh.h"
#include "engine/render/TextCache.h"
#include "engine/ui/Color.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"

namespace engine {

class Button;
class Transform;

class Renderer {
 public:
  // Call once the GL context is current; false when no font could be opened (shapes and
  // rects are still drawn).
  bool Init(const std::string& fontPath = TextCache::FindDefaultFont());
  // `held`: a button under a pointer that has not been released, drawn pressed.
  void Draw(int width, int height, const Button* held = nullptr);

 private:
  void DrawScene(int width, int height);
  void DrawUi(int width, int height);
  void DrawUiNode(const Transform* t, float scale);
  void DrawAdOverlay(int width, int height);
  void DrawRect(const Rect& r, const Color& c);
  void DrawFan(const std::vector<Vector2>& fan, const Color& c);
  void DrawText(const std::string& text, const Rect& box, int pixelSize, TextAlignment alignment,
                const Color& c, bool wrap);
  void DrawMesh(const ShapeMesh& mesh, const glm::mat4& model, const Color& c);
  const ShapeMesh& CapsuleMesh(float heightOverRadius);

  const Button* held_ = nullptr;
  TextCache text_;
  ShapeMesh box_ = ShapeMesh::Box();
  ShapeMesh sphere_ = ShapeMesh::Sphere();
  std::map<int, ShapeMesh> capsules_;  // unit radius, by quantised height
};

}  // namespace engine
