#pragma once
// Switches one material between opaque and faded drawing, in place (the camera fades the houses
// in front of the leader this way).
namespace engine {
class Material;
}

class MaterialExtensions {
 public:
  MaterialExtensions() = delete;

  // Opaque drawing (depth written, alpha ignored) at the shader's own order. Colours stay as they
  // are, the faded tint included.
  static void ToOpaqueMode(engine::Material& material);
  // Faded drawing (blended by the base colour's alpha, depth not written) in the transparent
  // order, with the tint colour "_Color" white at alpha 0.2. The base colour is not touched.
  static void ToFadeMode(engine::Material& material);

  static constexpr const char* kTintColor = "_Color";
};
