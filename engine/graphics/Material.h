#pragma once
// A material: named colours and a drawing mode. Renderers share one through a shared_ptr
// (MeshRenderer::sharedMaterial) until one asks for its own copy (MeshRenderer::material).
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Color.h"

namespace engine {

class Material {
 public:
  // Opaque: drawn first, depth written, alpha ignored. Fade: drawn after every opaque shape,
  // back to front, blended by the base colour's alpha, depth not written.
  enum class RenderMode : int32_t { Opaque = 0, Fade = 2 };

  // The tint the renderer draws with: it multiplies the surface's own paint.
  static constexpr const char* kBaseColor = "_BaseColor";
  // The surface's own paint, what a texture would give it (white when unset). A look whose colour
  // must outlive tinting (a house the camera fades white at 40 %) keeps it here.
  static constexpr const char* kBaseMap = "_BaseMap";
  // The shader's own order (opaque geometry); fade materials usually take kTransparentQueue.
  static constexpr int kDefaultRenderQueue = -1;
  static constexpr int kTransparentRenderQueue = 3000;

  Material() = default;
  explicit Material(Color baseColor, RenderMode mode = RenderMode::Opaque, std::string name = {});

  std::string name;
  RenderMode renderMode = RenderMode::Opaque;
  // Order among materials of the same mode; kDefaultRenderQueue for the shader's own.
  int renderQueue = kDefaultRenderQueue;

  // Any named colour; "_BaseColor" is the one drawn. An unset colour reads white.
  void SetColor(const std::string& property, Color c);
  [[nodiscard]] Color GetColor(const std::string& property) const;
  [[nodiscard]] bool HasColor(const std::string& property) const;
  // The base colour.
  [[nodiscard]] Color color() const { return GetColor(kBaseColor); }
  void SetColor(Color c) { SetColor(kBaseColor, c); }

  [[nodiscard]] bool IsFade() const { return renderMode == RenderMode::Fade; }
  // What a renderer with this material shows: the base colour times the paint, its alpha forced
  // to 1 in the opaque mode (which ignores it).
  [[nodiscard]] Color DrawColor() const;

 private:
  std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine
