#pragma once
// What an object looks like: a primitive shape placed in the object's local space, drawn with a
// material. The desktop window draws every enabled renderer of an active object; headless runs
// keep the same state, so tests and the dump read what a player would see.
//
//   auto* r = go->AddComponent<MeshRenderer>(PrimitiveType::Box, Vector3(8, 6, 8));
//   r->SetSharedMaterial(houseMaterial);           // shared with every other house
//   r->material()->SetColor(Color(1, 1, 1, 0.4f));  // this house only: its own copy
//   r->SetEnabled(false);                           // hidden, state kept
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/graphics/Material.h"

namespace engine {

// Shapes centred on the renderer's offset. Round shapes stand along local Y.
enum class PrimitiveType : int32_t { Box, Sphere, Capsule, Cylinder, Cone };

class MeshRenderer final : public Behaviour {
 public:
  MeshRenderer() = default;
  MeshRenderer(PrimitiveType shape, Vector3 size, Vector3 offset = Vector3(0.0f));
  ~MeshRenderer() override;

  PrimitiveType shape = PrimitiveType::Box;
  // Extents along local x, y, z: a box's sides; a sphere's three diameters; a capsule's,
  // cylinder's or cone's diameter (x, z) and total height (y). Scaled by the object's scale.
  Vector3 size{1.0f};
  // Centre and turn of the shape relative to the object.
  Vector3 offset{0.0f};
  Quaternion rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Which art entry the shape stands for ("House", a skin mesh name); not used for drawing.
  std::string meshName;

  // The material drawn: shared with other renderers until material() was called, from then on
  // this renderer's own copy. Null draws as plain white opaque.
  [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Shares `m` (drops an own copy).
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own copy, made from the shared material on the first call (a white opaque
  // one when there is none); changing it changes no other renderer.
  Material* material();
  [[nodiscard]] bool hasOwnMaterial() const { return ownsMaterial_; }

  // The shape's placement in world space: the object's matrix times offset, rotation and size
  // (for a unit shape: a side-1 cube, a diameter-1 sphere, a height-1 round shape).
  [[nodiscard]] glm::mat4 ShapeMatrix() const;
  // The same without the size: where the shape's centre sits and how it is turned.
  [[nodiscard]] glm::mat4 PoseMatrix() const;

  // Enabled renderers on active objects, in no particular order; valid until the next enable
  // or disable of any renderer.
  [[nodiscard]] static const std::vector<MeshRenderer*>& All();

  // "box", "sphere", "capsule", "cylinder", "cone" (any case); nullopt otherwise.
  [[nodiscard]] static std::optional<PrimitiveType> ParseShape(std::string_view name);
  [[nodiscard]] static const char* ShapeName(PrimitiveType shape);

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unlist();

  std::shared_ptr<Material> material_;
  bool ownsMaterial_ = false;
  int listIndex_ = -1;
};

}  // namespace engine
