#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/BlockPool.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"

namespace engine {

TweenManager& TweenManager::Get() {
  static TweenManager manager;
  return manager;
}

namespace {
// Joins the frame at start-up rather than at the first tween, which may be made while the
// runtime is walking its systems.
[[maybe_unused]] const bool joined = (TweenManager::Get(), true);
}  // namespace

TweenManager::TweenManager() {
  Runtime::Get().AddSystem(Phase::PostLate, [this] { Update(); });
  Runtime::Get().onReset.Subscribe(std::function<void()>([this] { Clear(); }));
}

Tween& TweenManager::Add(std::shared_ptr<Tween> tween) {
  tweens_.push_back(std::move(tween));
  return *tweens_.back();
}

void TweenManager::ForEachActive(void (*call)(void*, Tween&), void* fn) {
  // A snapshot, so callbacks run by fn may add or kill tweens. By index: a nested call may grow
  // the list of snapshots (the tweens themselves stay put).
  struct Level {
    size_t& depth;
    ~Level() { --depth; }
  } level{forEachDepth_};
  const size_t d = forEachDepth_++;
  if (snapshots_.size() <= d) snapshots_.emplace_back();
  snapshots_[d].assign(tweens_.begin(), tweens_.end());
  for (size_t i = 0; i < snapshots_[d].size(); ++i) {
    Tween& t = *snapshots_[d][i];
    if (t.IsActive()) call(fn, t);
  }
  snapshots_[d].clear();
}

void TweenManager::Reserve(size_t count) {
  if (reserved_ == 0) standing_ = tweens_.size();
  reserved_ += count;
  reservePending_ = true;
}

void TweenManager::MakeReserved() {
  // At a pass rather than at each Reserve: the objects reserving are being made, and blocks made
  // between them would spread them through memory.
  const size_t bytes = Tween::BlockBytes();
  if (bytes == 0) return;  // no tween made yet: its size is not known
  reservePending_ = false;
  const size_t most = standing_ + reserved_;
  BlockPool::Reserve(bytes, most);
  tweens_.reserve(most);
  if (snapshots_.empty()) snapshots_.emplace_back();
  snapshots_[0].reserve(most);
}

int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->IsActive(); }));
}

void TweenManager::Clear() {
  std::vector<std::shared_ptr<Tween>> dropped;
  dropped.swap(tweens_);
  reserved_ = standing_ = 0;
  reservePending_ = false;
  // Freed here, after the list is empty, so a callback destructor cannot reach a half-cleared list.
  dropped.clear();
}

void TweenManager::Update() {
  if (reservePending_) MakeReserved();
  // By index: callbacks may add tweens; they wait for the next frame (their skip frame is this
  // one).
  for (size_t i = 0; i < tweens_.size(); ++i) {
    std::shared_ptr<Tween> t = tweens_[i];  // kept alive while its callbacks run
    if (!t->IsActive()) continue;
    t->Advance(t->unscaled() ? Time::unscaledDeltaTime : Time::deltaTime);
  }
  RemoveKilled();
}

void TweenManager::RemoveKilled() {
  tweens_.erase(
      std::remove_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->IsActive(); }),
      tweens_.end());
}

}  // namespace engine
