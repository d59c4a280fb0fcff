#pragma once
// A weak reference to a tween, for code that keeps a tween beyond the frame it was made in.
// Reads null once the tween was killed (by Kill, by its target's destruction, or by finishing
// with auto-kill on).
#include <memory>

namespace engine {

class Tween;

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  Tween* get() const;
  Tween* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool IsActive() const { return get() != nullptr; }
  // Both do nothing on a dead handle.
  void Kill(bool complete = false) const;
  void Restart() const;

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace engine
