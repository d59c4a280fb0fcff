#pragma once
// An object whose parts the hide-show culling switches: when the object comes back into the
// area, only the children it says belong shown now are switched on again (a walking zombie's
// flight trail stays off), and while it says its collider must stay on (a zombie in flight,
// which must still land and hit), hiding it leaves collider and body alone.
namespace engine {
class GameObject;
}

class IHideShowParts {
 public:
  virtual ~IHideShowParts() = default;
  [[nodiscard]] virtual bool ShowsChild(const engine::GameObject* child) const = 0;
  [[nodiscard]] virtual bool CanHideCollider() const = 0;
};
