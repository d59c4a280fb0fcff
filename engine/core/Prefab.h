#pragma once
// A template for objects: a name and a builder that adds the components and children, with the
// references an editor would set. Instantiate creates the root inactive, places it, runs the
// builder, then activates it, so Awake and OnEnable already see the final pose.
#include <functional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class Transform;

class Prefab {
 public:
  Prefab() = default;
  Prefab(std::string name, std::function<void(GameObject&)> build)
      : name_(std::move(name)), build_(std::move(build)) {}

  const std::string& name() const { return name_; }
  bool IsValid() const { return static_cast<bool>(build_); }
  GameObject* Instantiate(Vector3 position = Vector3(0.0f),
                          Quaternion rotation = Quaternion(1, 0, 0, 0), Transform* parent = nullptr,
                          bool active = true) const;

 private:
  std::string name_;
  std::function<void(GameObject&)> build_;
};

}  // namespace engine
