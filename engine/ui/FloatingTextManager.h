#pragma once
// Floating combat texts: Show puts a rich text at a world position in a named style; the text
// rises, fades and removes itself when its life time is over (see FloatingTextStyle). Texts are
// children of the manager under a world-space Canvas (added to the manager's object when it has
// none), each at its world position, named after its style; the renderer draws them there,
// facing the camera.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/FloatingTextStyle.h"

namespace engine {

class GameObject;
class RichText;
class Transform;

class FloatingTextManager : public Behaviour {
 public:
  void RegisterStyle(const std::string& name, FloatingTextStyle style);
  bool HasStyle(const std::string& name) const { return styles_.count(name) > 0; }
  const FloatingTextStyle* FindStyle(const std::string& name) const;

  // At the transform's world position when called (the text does not follow it). Null, with an
  // error line, for an unknown style or a null transform; null while the manager is switched off.
  RichText* Show(const std::string& text, const Transform* at, const std::string& style);
  RichText* Show(const std::string& text, Vector3 worldPosition, const std::string& style);

  // Texts still floating, oldest first.
  std::vector<RichText*> ActiveTexts() const;
  int ActiveCount() const { return static_cast<int>(ActiveTexts().size()); }
  // Removes every floating text now.
  void Clear();

  void Awake() override;

 private:
  std::map<std::string, FloatingTextStyle> styles_;
  std::vector<Ref<RichText>> live_;
};

}  // namespace engine
