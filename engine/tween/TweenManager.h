#pragma once
// Owns every live tween and advances them once a frame in Phase::PostLate, after LateUpdate:
// scaled tweens by Time::deltaTime, unscaled ones by Time::unscaledDeltaTime. Killed tweens are
// removed after the pass; Runtime::Reset drops them all.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Tween;

class TweenManager {
 public:
  static TweenManager& Get();

  Tween& Add(std::shared_ptr<Tween> tween);
  // Calls `fn` on every live tween, in creation order (tweens made meanwhile are not visited).
  void ForEach(const std::function<void(Tween&)>& fn);
  int ActiveCount() const;
  void Clear();
  // One tween pass; the runtime calls it each frame.
  void Update();

 private:
  TweenManager();
  void RemoveKilled();
  std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace engine
