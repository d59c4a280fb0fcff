/*
 * Derives world values by walking up the parent chain and turns world writes back into local ones.
 * Pose writes end in UpdateIdentity, which refreshes identity_ and advances the write counter
 * shared by all transforms, so cached positions expire. Effective() leaves out a parent that is an
 * untouched root, which spares the arithmetic on both paths.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>

#include "engine/core/GameObject.h"

namespace engine {

Vector3 Transform::position() const {
  const Transform* p = Effective();
  if (!p) return localPosition_;
  // The counter is global, so moving an ancestor also expires this value. It starts at 1 and
  // positionAt_ at 0, which makes the first read compute.
  if (positionAt_ != writes_) {
    position_ = p->TransformPoint(localPosition_);
    positionAt_ = writes_;
  }
  return position_;
}

Quaternion Transform::rotation() const {
  const Transform* p = Effective();
  return p ? p->rotation() * localRotation_ : localRotation_;
}

// Scales multiply per axis and rotations are ignored, so under a turned, unevenly scaled parent
// this only approximates the real stretch.
Vector3 Transform::lossyScale() const {
  const Transform* p = Effective();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vector3 p) {
  const Transform* e = Effective();
  localPosition_ = e ? e->InverseTransformPoint(p) : p;
  UpdateIdentity();
}

void Transform::SetRotation(Quaternion q) {
  q = Math::Normalized(q);
  // Under a parent the result is normalised again, also under one that passes through.
  const Transform* e = Effective();
  // Cancels the parent's turn: with the parent at 90 degrees about Y, a world turn of 90 about Y
  // is stored as no turn.
  localRotation_ =
      e ? Math::Normalized(glm::inverse(e->rotation()) * q) : (parent_ ? Math::Normalized(q) : q);
  UpdateIdentity();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::eulerAngles() const { return glm::degrees(glm::eulerAngles(rotation())); }

void Transform::SetEulerAngles(Vector3 d) { SetRotation(Math::Euler(d.x, d.y, d.z)); }

void Transform::SetForward(Vector3 direction) {
  // Squared length, so directions shorter than about 1e-6 leave the rotation as it is.
  if (Math::SqrMagnitude(direction) < 1e-12f) return;
  SetRotation(Math::LookRotation(direction));
}

void Transform::LookAt(Vector3 worldPosition, Vector3 worldUp) {
  Vector3 d = worldPosition - position();
  if (Math::SqrMagnitude(d) < 1e-12f) return;
  SetRotation(Math::LookRotation(d, worldUp));
}

void Transform::LookAt(const Transform* target, Vector3 worldUp) {
  if (target) LookAt(target->position(), worldUp);
}

void Transform::Translate(Vector3 t, Space relativeTo) {
  // Self turns the step but doesn't scale it: (0, 0, 1) moves one world unit at any scale.
  SetPosition(position() + (relativeTo == Space::Self ? rotation() * t : t));
}

void Transform::Rotate(Vector3 e, Space relativeTo) {
  Quaternion q = Math::Euler(e.x, e.y, e.z);
  if (relativeTo == Space::Self) {
    localRotation_ = Math::Normalized(localRotation_ * q);
    UpdateIdentity();
  } else
    SetRotation(q * rotation());
}

Vector3 Transform::TransformPoint(Vector3 p) const {
  if (PassesThrough()) return p;
  // Scale, then turn, then shift: with scale 2 and position x = 1, local x = 1 becomes 3.
  Vector3 local = localRotation_ * (localScale_ * p) + localPosition_;
  const Transform* e = Effective();
  return e ? e->TransformPoint(local) : local;
}

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
  if (PassesThrough()) return p;
  const Transform* e = Effective();
  // Undoes the outermost parent first, the reverse order of TransformPoint.
  Vector3 inParent = e ? e->InverseTransformPoint(p) : p;
  Vector3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  // A zero scale flattens its axis and can't be inverted; 0 keeps infinities and NaN out of the
  // stored positions.
  auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
  return Vector3(safeDiv(unrotated.x, localScale_.x), safeDiv(unrotated.y, localScale_.y),
                 safeDiv(unrotated.z, localScale_.z));
}

glm::mat4 Transform::localToWorldMatrix() const {
  glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                    glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Transform* Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return t;
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  // Starts at this transform, so it counts as its own child; SetParent relies on that to refuse
  // itself as parent.
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  assert(!(newParent && newParent->IsChildOf(this)) && "SetParent would make a cycle");
  if (newParent && newParent->IsChildOf(this)) return;
  // The world pose must be read before parent_ changes, as it comes from the old chain.
  Vector3 wp = position();
  Quaternion wr = rotation();
  Vector3 ws = lossyScale();
  if (parent_) {
    auto& c = parent_->children_;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
  }
  parent_ = newParent;
  // Needed when the local values are kept: nothing else would expire the cached positions of this
  // transform and its descendants.
  ++writes_;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector3 ps = parent_ ? parent_->lossyScale() : Vector3(1.0f);
    // World scale 2 under a parent of 4 is stored as 0.5. On an axis where the parent's scale is
    // 0, the world scale itself is stored.
    localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                          ps.z != 0 ? ws.z / ps.z : ws.z);
    UpdateIdentity();
  }
  gameObject()->OnParentChanged();
}

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount() && "GetChild index out of range");
  if (index < 0 || index >= childCount()) return nullptr;
  return children_[index];
}

Transform* Transform::Find(const std::string& path) const {
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->gameObject()->name == first) {
      if (slash == std::string::npos) return c;
      // A failed branch doesn't end the search: with two children named A, "A/B" is still found
      // when only the second has a B.
      if (Transform* found = c->Find(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& c = parent_->children_;
  return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetAsLastSibling() {
  if (!parent_) return;
  auto& c = parent_->children_;
  // The other siblings keep their order. This edits the vector that children() exposes, so don't
  // call it while iterating over that.
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  c.push_back(this);
}

void Transform::SetAsFirstSibling() {
  if (!parent_) return;
  auto& c = parent_->children_;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
  c.insert(c.begin(), this);
}

}  // namespace engine
