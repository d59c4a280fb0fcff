#pragma once
// A named node of the scene graph: a Transform, owned components, a tag and a physics layer.
// Created with GameObject::Create into the active scene; freed by Object::Destroy at the end of
// the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject final : public Object {
 public:
  // A new, active object in the active scene (or the scene being built), under `parent` if given.
  static GameObject* Create(const std::string& name = "GameObject", Transform* parent = nullptr);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // 0..31, read by the physics world every step

  Transform* transform() { return &transform_; }
  const Transform* transform() const { return &transform_; }
  Scene scene() const;

  void SetActive(bool value);
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // By view: the game's tags are constants, and a long one would make a string each call.
  bool CompareTag(std::string_view t) const { return tag == t; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent of a type that is no Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    if constexpr (std::is_same_v<T, Transform>) {
      return const_cast<Transform*>(&transform_);
    } else {
      for (auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) return t;
      return nullptr;
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    return out;
  }
  // This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
      if (T* c = t->gameObject()->GetComponent<T>()) return c;
    return nullptr;
  }
  // This object first, then its descendants depth-first; inactive ones only if asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_.children())
      if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  // The same into `out` (cleared first), which keeps its storage from call to call.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    out.clear();
    CollectInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Active objects only, in creation order.
  static GameObject* Find(const std::string& name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  ~GameObject() override;

 private:
  friend class Runtime;
  friend class Transform;
  friend class Object;
  // Private, so that objects come from Create, which has the Runtime make and register them.
  GameObject();
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();
  void RefreshActive(bool parentActive);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyPending_) out.push_back(t);
    for (Transform* child : transform_.children())
      child->gameObject()->CollectInChildren<T>(out, includeInactive);
  }

  // Declared before components_ and therefore destroyed after them, so a component's destructor
  // can still reach its transform.
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  // The object's own switch, changed by SetActive and kept while an ancestor is inactive.
  bool activeSelf_ = true;
  // Cached result of activeSelf_ combined with the parent's state; RefreshActive keeps it up to
  // date, so queries need not climb the hierarchy.
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  // Taken from the new parent on reparenting, for this object and all its descendants.
  int sceneHandle_ = 0;
  int registryIndex_ = -1;
};

}  // namespace engine

#include "engine/core/Runtime.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
  // Null while the component has not been attached to an object.
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* GameObject::FindObjectOfType(bool includeInactive) {
  // Returns on the first match in registry order, so with several candidates the earliest object
  // wins.
  for (auto& go : Runtime::Get().Objects()) {
    if (!go || go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    if (T* c = go->GetComponent<T>()) return c;
  }
  return nullptr;
}
template <class T>
std::vector<T*> GameObject::FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  for (auto& go : Runtime::Get().Objects()) {
    if (!go || go->destroyPending_ || (!includeInactive && !go->activeInHierarchy_)) continue;
    // An object with several matching components adds each of them, in the order they were
    // attached.
    for (T* c : go->GetComponents<T>()) out.push_back(c);
  }
  return out;
}
}  // namespace engine
