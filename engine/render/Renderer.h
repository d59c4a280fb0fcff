#pragma once
// Draws a frame of the desktop window with OpenGL 2.1 (fixed function): every enabled
// MeshRenderer as a shaded shape seen from Camera::main (opaque materials first, then the fading
// ones back to front), in the debug view also every active collider as a see-through shape
// coloured by tag, then the screen-space canvases in sorting order, then the advert overlay.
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

  // The debug view: colliders drawn over the shapes (invisible walls and triggers included).
  bool showColliders = false;
  // Drawn in the top-left corner in the debug view (the window's frame rate).
  std::string debugText;

 private:
  struct ShapeDraw {
    const ShapeMesh* mesh;
    glm::mat4 model;
    Color color;
    float depth;  // from the eye, for back-to-front blending
  };
  void AddColliders(std::vector<ShapeDraw>& out, Vector3 eye);
  void DrawScene(int width, int height);
  void DrawWorldUi(int width, int height);
  void DrawUi(int width, int height);
  void DrawUiNode(const Transform* t, float scale);
  void DrawAdOverlay(int width, int height);
  void DrawRect(const Rect& r, const Color& c);
  // Scissor masks for list views, innermost last.
  void PushClip(const Rect& r);
  void PopClip();
  void ApplyClip();
  void DrawFan(const std::vector<Vector2>& fan, const Color& c);
  void DrawText(const std::string& text, const Rect& box, int pixelSize, TextAlignment alignment,
                const Color& c, bool wrap, bool shadow = false);
  void DrawMesh(const ShapeMesh& mesh, const glm::mat4& model, const Color& c);
  const ShapeMesh& CapsuleMesh(float heightOverRadius);

  const Button* held_ = nullptr;
  std::vector<Rect> clips_;
  TextCache text_;
  ShapeMesh box_ = ShapeMesh::Box();
  ShapeMesh sphere_ = ShapeMesh::Sphere();
  ShapeMesh cylinder_ = ShapeMesh::Cylinder();
  ShapeMesh cone_ = ShapeMesh::Cone();
  std::map<int, ShapeMesh> capsules_;  // unit radius, by quantised height
};

}  // namespace engine
