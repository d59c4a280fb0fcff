/*
 * Tracks enabled renderers in one static list and works out their materials and world matrices.
 * OnEnable appends the renderer and records its index; OnDisable and the destructor both go
 * through Unlist, which uses that index to remove it without a search. The list holds raw
 * pointers, so a renderer must leave it before its memory goes.
 */
#include "engine/graphics/MeshRenderer.h"

#include <algorithm>
#include <cctype>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {
namespace {

std::vector<MeshRenderer*>& Listed() {
  static std::vector<MeshRenderer*> all;
  return all;
}

// Indexed by PrimitiveType, so the order must match the enum.
constexpr const char* kShapeNames[] = {"box", "sphere", "capsule", "cylinder", "cone"};

}  // namespace

MeshRenderer::MeshRenderer(PrimitiveType shape_, Vector3 size_, Vector3 offset_)
    : shape(shape_), size(size_), offset(offset_) {}

MeshRenderer::~MeshRenderer() { Unlist(); }

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  material_ = std::move(m);
  ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
  // The flag decides, not the use count, so the first call copies even a material nobody else
  // holds.
  if (!ownsMaterial_) {
    material_ = material_ ? std::make_shared<Material>(*material_) : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return material_.get();
}

glm::mat4 MeshRenderer::PoseMatrix() const {
  // Read from right to left: the shape turns about its own centre, moves by offset, then takes the
  // object's matrix.
  return glm::translate(transform()->localToWorldMatrix(), offset) * glm::mat4_cast(rotation);
}

glm::mat4 MeshRenderer::ShapeMatrix() const { return glm::scale(PoseMatrix(), size); }

const std::vector<MeshRenderer*>& MeshRenderer::All() { return Listed(); }

std::optional<PrimitiveType> MeshRenderer::ParseShape(std::string_view name) {
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (int i = 0; i < static_cast<int>(std::size(kShapeNames)); ++i)
    if (lower == kShapeNames[i]) return static_cast<PrimitiveType>(i);
  return std::nullopt;
}

const char* MeshRenderer::ShapeName(PrimitiveType s) {
  const int i = static_cast<int>(s);
  return i >= 0 && i < static_cast<int>(std::size(kShapeNames)) ? kShapeNames[i] : "?";
}

void MeshRenderer::OnEnable() {
  if (listIndex_ >= 0) return;
  listIndex_ = static_cast<int>(Listed().size());
  Listed().push_back(this);
}

void MeshRenderer::OnDisable() { Unlist(); }

void MeshRenderer::Unlist() {
  if (listIndex_ < 0) return;
  auto& all = Listed();
  MeshRenderer* last = all.back();
  // The last entry fills the gap: taking B out of [A, B, C] leaves [A, C], with C's index now 1.
  all[listIndex_] = last;
  last->listIndex_ = listIndex_;
  all.pop_back();
  // Must come last: when this renderer is itself the last entry, the lines above have just
  // rewritten its index.
  listIndex_ = -1;
}

}  // namespace engine
