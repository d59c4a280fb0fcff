#pragma once
// Floating combat texts: Show puts a rich text at a world position in a named style; the text
// rises, fades and goes away when its life time is over (see FloatingTextStyle). Texts are
// children of the manager under a world-space Canvas (added to the manager's object when it has
// none), each at its world position, named after its style; the renderer draws them there,
// facing the camera. A text that has gone away is switched off and kept for a later Show, so a
// level that shows texts all the time makes no new objects once it has shown its most at once.
#include <map>
#include <memory>
#include <string>
#include <string_view>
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
  bool HasStyle(std::string_view name) const { return styles_.count(name) > 0; }
  const FloatingTextStyle* FindStyle(std::string_view name) const;

  // At the transform's world position when called (the text does not follow it). Null, with an
  // error line, for an unknown style or a null transform; null while the manager is switched off.
  RichText* Show(std::string_view text, const Transform* at, std::string_view style);
  RichText* Show(std::string_view text, Vector3 worldPosition, std::string_view style);

  // Makes spare texts until at least `texts` exist, floating or spare, so that the first busy
  // moments of a level make no objects.
  void Reserve(int texts);

  // Texts still floating, oldest first.
  std::vector<RichText*> ActiveTexts() const;
  int ActiveCount() const { return static_cast<int>(ActiveTexts().size()); }
  // Removes every floating text now.
  void Clear();

  void Awake() override;
  void OnDestroy() override;

 private:
  // One text and how it moves; kept, with its object switched off, once it has gone away.
  struct Floating {
    Ref<RichText> label;
    Vector3 start{0.0f};
    FloatingTextStyle style;
  };
  std::unique_ptr<Floating> MakeText(std::string_view name);
  static void Move(const Floating& f, float progress);
  void Land(Floating* f);

  std::map<std::string, FloatingTextStyle, std::less<>> styles_;
  std::vector<std::unique_ptr<Floating>> live_;   // oldest first
  std::vector<std::unique_ptr<Floating>> spare_;  // gone away, ready for the next Show
};

}  // namespace engine
