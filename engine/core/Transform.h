#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, and the ordered
// children. World values are derived from the parent chain on request.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    UpdateIdentity();
  }
  void SetLocalRotation(Quaternion q) {
    localRotation_ = Math::Normalized(q);
    UpdateIdentity();
  }
  void SetLocalScale(Vector3 s) {
    localScale_ = s;
    UpdateIdentity();
  }

  Vector3 position() const;
  Quaternion rotation() const;
  Vector3 lossyScale() const;
  void SetPosition(Vector3 p);
  void SetRotation(Quaternion q);
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  Vector3 eulerAngles() const;  // degrees
  void SetEulerAngles(Vector3 degrees);

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
  // Turns the object so that forward points along `direction` (ignored when zero).
  void SetForward(Vector3 direction);
  void LookAt(Vector3 worldPosition, Vector3 worldUp = Vector3(0, 1, 0));
  void LookAt(const Transform* target, Vector3 worldUp = Vector3(0, 1, 0));
  void Translate(Vector3 translation, Space relativeTo = Space::Self);
  void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);

  Vector3 TransformPoint(Vector3 p) const;
  Vector3 InverseTransformPoint(Vector3 p) const;
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }
  glm::mat4 localToWorldMatrix() const;

  Transform* parent() const { return parent_; }
  Transform* root();
  // worldPositionStays keeps the world pose; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // A direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  int GetSiblingIndex() const;
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform* ancestor) const;

 private:
  friend class GameObject;
  friend class Runtime;
  // A parent that is a root at the origin, unturned and unscaled (a pool, a group) changes
  // nothing: its children's world values are their local ones, without the arithmetic.
  bool PassesThrough() const { return identity_ && !parent_; }
  const Transform* Effective() const {
    return parent_ && !parent_->PassesThrough() ? parent_ : nullptr;
  }
  void UpdateIdentity() {
    ++writes_;
    identity_ = localPosition_ == Vector3(0.0f) && localScale_ == Vector3(1.0f) &&
                localRotation_ == Quaternion(1.0f, 0.0f, 0.0f, 0.0f);
  }

  Vector3 localPosition_{0.0f};
  Quaternion localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vector3 localScale_{1.0f};
  bool identity_ = true;
  // position() is kept until any transform is written again (every write counts in writes_):
  // many readers in a row, such as a horde asking where its leader is, compute it once.
  static inline uint64_t writes_ = 1;
  mutable uint64_t positionAt_ = 0;
  mutable Vector3 position_{0.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
};

}  // namespace engine
