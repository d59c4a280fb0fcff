#pragma once
// Owns every live tween and advances them once a frame in Phase::PostLate, after LateUpdate:
// scaled tweens by Time::deltaTime, unscaled ones by Time::unscaledDeltaTime. Killed tweens are
// removed after the pass; Runtime::Reset drops them all.
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace engine {

class Tween;

class TweenManager {
 public:
  static TweenManager& Get();

  Tween& Add(std::shared_ptr<Tween> tween);
  // Calls `fn` on every live tween, in creation order (tweens made meanwhile are not visited).
  // fn(Tween&) is called on a snapshot, so it may add or kill tweens. Any callable, unwrapped,
  // and the snapshot lists are reused: no allocation once warmed up.
  template <class F>
  void ForEach(F&& fn) {
    ForEachActive([](void* f, Tween& t) { (*static_cast<std::remove_reference_t<F>*>(f))(t); },
                  static_cast<void*>(&fn));
  }
  int ActiveCount() const;
  // See Tween::Reserve.
  void Reserve(size_t count);
  void Clear();
  // One tween pass; the runtime calls it each frame.
  void Update();

 private:
  TweenManager();
  void RemoveKilled();
  void ForEachActive(void (*call)(void*, Tween&), void* fn);
  void MakeReserved();
  std::vector<std::vector<std::shared_ptr<Tween>>> snapshots_;  // one per nesting level
  size_t forEachDepth_ = 0;
  std::vector<std::shared_ptr<Tween>> tweens_;
  size_t reserved_ = 0;  // tweens reserved since the last reset
  size_t standing_ = 0;  // tweens alive when the first of them was reserved
  bool reservePending_ = false;
};

}  // namespace engine
