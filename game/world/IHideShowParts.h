#pragma once
// An object whose sub-objects the hide-show culling switches: when the object comes back into
// the area, only the children it says belong shown now are switched on again (a walking
// zombie's flight trail stays off).
namespace engine {
class GameObject;
}

class IHideShowParts {
 public:
  virtual ~IHideShowParts() = default;
  [[nodiscard]] virtual bool ShowsChild(const engine::GameObject* child) const = 0;
};
