#pragma once
// Switches a material between opaque and faded drawing in place, as the camera does to see
// through what stands between it and the leader. Fading also tints the material white at alpha
// 0.2; going back to opaque restores depth writing and the default order but keeps the tint.
namespace engine {
class Material;
}

class MaterialExtensions {
 public:
  MaterialExtensions() = delete;
  static constexpr float FADE_ALPHA = 0.2f;
  static void ToOpaqueMode(engine::Material* material);
  static void ToFadeMode(engine::Material* material);
};
