/*
 * Steps tweens through delay, loops and easing, and writes the results to transforms, additive
 * layers or a driver's functions. A factory builds the tween through Create, which hands it to
 * TweenManager. Advance then uses up the delay, takes the start values once through StartIfNeeded,
 * and sends progress through ApplyProgress and Apply to the drive in use. User callbacks run in
 * the middle of a step and may restart or kill their own tween, so generation_ is compared after
 * them before more state is touched. Shakes and punches on the same vector of one transform
 * cooperate through a shared AdditiveChannel.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <new>
#include <random>

#include "engine/core/BlockPool.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {

// Slack on time comparisons, so sixty steps of 1/60 s end a 1 s tween on the sixtieth frame.
constexpr double kEps = 1e-5;
constexpr float kPi = 3.14159265358979f;

Vector3 LerpExact(Vector3 a, Vector3 b, float e) { return TweenValue<Vector3>::Lerp(a, b, e); }

// Tween serial for shake patterns: each shake draws from its own generator, so shakes never
// change the game's random sequence, and the same run shakes the same way. Reset restarts it.
uint32_t nextShakeSeed = 1;
// Zero until the first shake subscribes, so the reset handler is added once rather than for each
// shake.
int shakeSeedResetHook = 0;

uint32_t NextShakeSeed() {
  if (shakeSeedResetHook == 0)
    shakeSeedResetHook =
        Runtime::Get().onReset.Subscribe(std::function<void()>([] { nextShakeSeed = 1; }));
  // The product wraps modulo 2^32, and because the multiplier is odd, different serials still give
  // different seeds.
  return 0x9E3779B9u * nextShakeSeed++;
}

// Offsets a shake passes through, evenly spaced in progress, from 0 back to 0, into `points`.
template <class Points>
void ShakePoints(Points& points, float duration, Vector3 strength, int vibrato, float randomness,
                 bool fadeOut) {
  // Vibrato is per second here: 10 over 0.5 s gives 5 segments and 6 points. At least two segments
  // are kept, so even a very short shake has one point away from zero.
  int segments = std::max(2, static_cast<int>(std::lround(std::max(1, vibrato) * duration)));
  // All points start at zero and the loop below fills only the inner ones, so the shake begins and
  // ends without an offset.
  points.assign(static_cast<size_t>(segments) + 1, Vector3(0.0f));
  std::mt19937 rng(NextShakeSeed());
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  // Draws from a cube and keeps what falls inside the unit ball, so directions are not biased
  // towards the corners. The lower limit avoids dividing by a length close to zero.
  auto randomDirection = [&] {
    for (;;) {
      Vector3 v(unit(rng), unit(rng), unit(rng));
      float m = glm::length(v);
      if (m > 0.1f && m <= 1.0f) return v / m;
    }
  };
  float maxTurn = std::clamp(randomness, 0.0f, 180.0f) * Math::Deg2Rad;
  Vector3 dir = randomDirection();
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      // Swing back the other way, turned by up to `randomness`.
      Vector3 axis = glm::cross(dir, randomDirection());
      // When the drawn direction is almost parallel to dir, the cross product is too short to
      // normalize, so a fixed vector supplies the axis instead.
      if (glm::length(axis) < 1e-3f) axis = glm::cross(dir, Vector3(0, 1, 0.5f));
      float angle = unit(rng) * maxTurn;
      // The axis is perpendicular to dir, so the reversed direction turns by the full angle, up to
      // maxTurn either way. With randomness 0 the shake just alternates along one line.
      dir = glm::angleAxis(angle, glm::normalize(axis)) * -dir;
    }
    // With 5 segments the inner points get 0.8, 0.6, 0.4 and 0.2 of the strength.
    float decay = fadeOut ? 1.0f - static_cast<float>(i) / segments : 1.0f;
    points[i] = dir * strength * decay;
  }
}

// Finds the segment that e falls in and interpolates along it. With 6 points, e = 0.5 gives s =
// 2.5, halfway between points 2 and 3. Needs at least two points.
template <class Points>
Vector3 SamplePoints(const Points& points, float e) {
  // Eases that overshoot are held at the first or last point, since there is nothing beyond them
  // to read.
  e = Math::Clamp01(e);
  float s = e * static_cast<float>(points.size() - 1);
  // At e = 1, s is the last index; capping i one lower keeps i + 1 in range, and the fraction
  // becomes 1, which selects the last point.
  size_t i = std::min(static_cast<size_t>(s), points.size() - 2);
  return LerpExact(points[i], points[i + 1], s - static_cast<float>(i));
}

// A tween's block from the pool, its size noted: allocate_shared asks for tween and count
// together, in a block whose size only the library knows.
std::size_t tweenBlockBytes = 0;
// Wraps the pool allocator just to record the block size on the way through; the memory still
// comes from BlockPool.
template <class T>
struct TweenAllocator : BlockPool::Allocator<T> {
  TweenAllocator() = default;
  template <class U>
  TweenAllocator(const TweenAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    tweenBlockBytes = n * sizeof(T);
    return BlockPool::Allocator<T>::allocate(n);
  }
  // allocate_shared rebinds the allocator to its own combined type. Naming TweenAllocator here
  // keeps that allocation going through allocate above, so the size is recorded.
  template <class U>
  struct rebind {
    using other = TweenAllocator<U>;
  };
};

// Gives the factories something to return for a null transform: a real tween, already killed, so
// chained settings still have an object to act on. With asserts enabled the program stops here
// first.
Tween& Invalid(const char* what) {
  Debug::LogError(std::string(what) + " of a null Transform: was the reference set in the scene?");
  assert(false && "tween of a null Transform: was the reference set in the scene?");
  Tween& t = Tween::Create(0.0f, {});
  t.Kill();
  return t;
}

}  // namespace

// --- factories ---

Tween& Tween::Create(float duration, Driver driver, const Object* target) {
  // From the block pool: tweens come and go all the time (patrol legs, bursts, floating texts).
  auto t = std::allocate_shared<Tween>(TweenAllocator<Tween>(), Key{}, duration, std::move(driver));
  if (target) t->SetTarget(target);
  return TweenManager::Get().Add(std::move(t));
}

std::size_t Tween::BlockBytes() { return tweenBlockBytes; }

// Zero and negative counts are dropped before the cast, which would turn -1 into an enormous size.
void Tween::Reserve(int count) {
  if (count > 0) TweenManager::Get().Reserve(static_cast<size_t>(count));
}

Tween::Tween(Key, float duration, Driver driver) : driver_(std::move(driver)) {
  if (!(duration >= 0.0f)) {  // also NaN
    Debug::LogError("Tween with a negative or NaN duration; it runs as a zero-length tween");
    duration = 0.0f;
  }
  duration_ = duration;
  // The current frame's time passed before this tween existed, so Advance counts it as zero if it
  // runs in this same frame.
  skipFrame_ = Time::frameCount;
}

// Common part of the transform factories. It only records where to go; the start is read later by
// StartTransform. The Driver stays empty because Apply looks at drive_ first.
Tween& Tween::OnTransform(Transform* t, Channel channel, Vector3 end, float duration) {
  Tween& tween = Create(duration, {}, t);
  tween.drive_.transform = t;
  tween.drive_.channel = channel;
  tween.drive_.end = end;
  return tween;
}

// Reads the start from the transform and works out the final end. With SetRelative, a start y of 2
// and an end of 3 give a target of 5. StartIfNeeded calls it once, so a restart replays from the
// same start values.
void Tween::StartTransform() {
  TransformDrive& d = drive_;
  Transform* t = d.transform;
  switch (d.channel) {
    case Channel::None:
      return;
    case Channel::Rotation:
      d.rotationFrom = t->rotation();
      // The offset is multiplied on the right, so a relative rotation turns about the object's own
      // axes as they stood at the start.
      d.rotationTo = relative_ ? d.rotationFrom * d.rotationEnd : d.rotationEnd;
      return;
    case Channel::PositionY:
    case Channel::LocalPositionY:
      d.from.y = d.channel == Channel::PositionY ? t->position().y : t->localPosition().y;
      d.to.y = relative_ ? d.from.y + d.end.y : d.end.y;
      return;
    case Channel::Position:
      d.from = t->position();
      break;
    case Channel::LocalPosition:
      d.from = t->localPosition();
      break;
    case Channel::LocalScale:
      d.from = t->localScale();
      break;
  }
  d.to = relative_ ? d.from + d.end : d.end;
}

void Tween::ApplyTransform(float e) {
  TransformDrive& d = drive_;
  Transform* t = d.transform;
  switch (d.channel) {
    case Channel::None:
      return;
    case Channel::Position:
      t->SetPosition(LerpExact(d.from, d.to, e));
      return;
    case Channel::LocalPosition:
      t->SetLocalPosition(LerpExact(d.from, d.to, e));
      return;
    case Channel::LocalScale:
      t->SetLocalScale(LerpExact(d.from, d.to, e));
      return;
    case Channel::PositionY:
    case Channel::LocalPositionY: {
      const bool world = d.channel == Channel::PositionY;
      // The position is read again on every step and only y is replaced, so other code can move x
      // and z while this tween runs.
      Vector3 p = world ? t->position() : t->localPosition();
      p.y = TweenValue<float>::Lerp(d.from.y, d.to.y, e);
      if (world)
        t->SetPosition(p);
      else
        t->SetLocalPosition(p);
      return;
    }
    case Channel::Rotation:
      // The end rotations are written as stored rather than through slerp, so the tween lands on
      // them without rounding. Overshooting eases still go through slerp.
      t->SetRotation(e == 1.0f   ? d.rotationTo
                     : e == 0.0f ? d.rotationFrom
                                 : glm::slerp(d.rotationFrom, d.rotationTo, e));
      return;
  }
}

Tween& Tween::Move(Transform* t, Vector3 end, float duration) {
  if (!t) return Invalid("Move");
  return OnTransform(t, Channel::Position, end, duration);
}

Tween& Tween::LocalMove(Transform* t, Vector3 end, float duration) {
  if (!t) return Invalid("LocalMove");
  return OnTransform(t, Channel::LocalPosition, end, duration);
}

Tween& Tween::MoveY(Transform* t, float endY, float duration) {
  if (!t) return Invalid("MoveY");
  return OnTransform(t, Channel::PositionY, Vector3(0.0f, endY, 0.0f), duration);
}

Tween& Tween::LocalMoveY(Transform* t, float endY, float duration) {
  if (!t) return Invalid("LocalMoveY");
  return OnTransform(t, Channel::LocalPositionY, Vector3(0.0f, endY, 0.0f), duration);
}

Tween& Tween::Scale(Transform* t, Vector3 end, float duration) {
  if (!t) return Invalid("Scale");
  return OnTransform(t, Channel::LocalScale, end, duration);
}

Tween& Tween::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3(end), duration);
}

Tween& Tween::Rotate(Transform* t, Quaternion end, float duration) {
  if (!t) return Invalid("Rotate");
  Tween& tween = OnTransform(t, Channel::Rotation, Vector3(0.0f), duration);
  tween.drive_.rotationEnd = end;
  return tween;
}

// Additive tweens on one local vector (position or scale) of one transform share a channel: it
// remembers the value they wrote last. When the transform holds something else, another writer
// (a move, a follow camera) has replaced the value and with it every offset, so no layer takes
// its old offset back off; otherwise each layer swaps its old offset for its new one. So shakes
// compose with each other and with code that sets the value outright. A channel lives while a
// tween of it does.
struct Tween::AdditiveChannel {
  const Transform* transform = nullptr;
  bool scale = false;
  int users = 0;  // tweens holding it; none: free to be handed out again
  Vector3 lastWritten{0.0f};
  bool written = false;
  // Goes up whenever the value is found replaced by another writer. A layer whose own epoch
  // differs has no offset left in the current value.
  int epoch = 0;
};

// Finds the channel in use for this vector, or recycles an idle one, or adds one. Channels are
// held by pointer, so growing the list does not move those that tweens already refer to.
Tween::AdditiveChannel* Tween::TakeChannel(const Transform* t, bool scale) {
  // Never freed: tweens still alive when the program ends drop their channel after it.
  static auto* channels = new std::vector<std::unique_ptr<AdditiveChannel>>();
  AdditiveChannel* free = nullptr;
  for (const auto& c : *channels) {
    if (c->users > 0 && c->transform == t && c->scale == scale) {
      ++c->users;
      return c.get();
    }
    // Only remembered for now: a channel in use for the same vector may still come later in the
    // list, and it must win over an idle one.
    if (c->users == 0 && !free) free = c.get();
  }
  if (!free) free = channels->emplace_back(std::make_unique<AdditiveChannel>()).get();
  *free = AdditiveChannel{t, scale, 1};
  return free;
}

void Tween::DropChannel(AdditiveChannel* channel) {
  if (channel && channel->users > 0) --channel->users;
}

// The additive state was built with placement new in a pooled block, so it is destroyed by hand
// and freed with the size it was allocated with. The channel is dropped first, while the pointer
// to it can still be read.
Tween::~Tween() {
  if (!additive_) return;
  DropChannel(additive_->channel);
  additive_->~AdditiveDrive();
  BlockPool::Free(additive_, sizeof(AdditiveDrive));
}

// Builds the shared part of shakes and punches, which then fill in points or punch. Linear
// replaces the default ease. The channel is held from here until the tween is destroyed, also
// during a delay or after finishing.
Tween& Tween::OnAdditive(Transform* t, bool scale, float duration) {
  Tween& tween = Create(duration, {}, t).SetEase(Ease::Linear);
  tween.additive_ = new (BlockPool::Allocate(sizeof(AdditiveDrive))) AdditiveDrive();
  tween.additive_->transform = t;
  tween.additive_->scale = scale;
  tween.additive_->channel = TakeChannel(t, scale);
  return tween;
}

// Returns the offset at e, from the points of a shake or the formula of a punch. For a punch with
// cycles 2, e = 0.25 gives 0.75 of the punch, and e = 0.75 gives a quarter of it backwards, scaled
// by back.
Vector3 Tween::AdditiveOffset(float e) const {
  const AdditiveDrive& a = *additive_;
  if (!a.points.empty()) return SamplePoints(a.points, e);
  // A punch: a damped swing out along the punch, back past the start by the elasticity,
  // settling at 0.
  float s = std::sin(kPi * a.cycles * e);
  if (s < 0.0f) s *= a.back;
  return a.punch * (s * (1.0f - Math::Clamp01(e)));
}

// Swaps this layer's old offset for its new one. From a base of 5, shake A adds 1 and writes 6,
// then B adds 2 and writes 8; when A moves to 0.5 it writes 8 - 1 + 0.5 = 7.5, leaving B's part
// intact.
void Tween::ApplyAdditive(float e) {
  AdditiveDrive& a = *additive_;
  Transform* t = a.transform;
  AdditiveChannel& ch = *a.channel;
  Vector3 current = a.scale ? t->localScale() : t->localPosition();
  // A value other than the last one written means someone set it outright, so the offsets in it
  // are gone. The new epoch tells the other layers the same when their turn comes.
  if (!ch.written || current != ch.lastWritten) ++ch.epoch;
  // Subtracting an offset that the current value no longer contains would push the transform away
  // from its base.
  Vector3 mine = a.epoch == ch.epoch ? a.lastOffset : Vector3(0.0f);
  Vector3 offset = e == 0.0f ? Vector3(0.0f) : AdditiveOffset(e);
  Vector3 value = current - mine + offset;
  if (a.scale)
    t->SetLocalScale(value);
  else
    t->SetLocalPosition(value);
  ch.lastWritten = value;
  ch.written = true;
  a.lastOffset = offset;
  a.epoch = ch.epoch;
}

Tween& Tween::ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool fadeOut) {
  if (!t) return Invalid("ShakePosition");
  Tween& tween = OnAdditive(t, false, duration);
  // The pattern is drawn once, here, so loops and restarts repeat the same shake.
  ShakePoints(tween.additive_->points, duration, strength, vibrato, randomness, fadeOut);
  return tween;
}

Tween& Tween::ShakePosition(Transform* t, float duration, float strength, int vibrato,
                            float randomness, bool fadeOut) {
  return ShakePosition(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween& Tween::ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
  if (!t) return Invalid("ShakeScale");
  Tween& tween = OnAdditive(t, true, duration);
  ShakePoints(tween.additive_->points, duration, strength, vibrato, randomness, fadeOut);
  return tween;
}

Tween& Tween::ShakeScale(Transform* t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
  return ShakeScale(t, duration, Vector3(strength), vibrato, randomness, fadeOut);
}

Tween& Tween::PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato,
                            float elasticity) {
  if (!t) return Invalid("PunchPosition");
  Tween& tween = OnAdditive(t, false, duration);
  tween.additive_->punch = punch;
  // At least one cycle, since with zero the sine would stay at 0 and the punch would not move.
  tween.additive_->cycles = static_cast<float>(std::max(1, vibrato));
  tween.additive_->back = Math::Clamp01(elasticity);
  return tween;
}

Tween& Tween::PunchScale(Transform* t, Vector3 punch, float duration, int vibrato,
                         float elasticity) {
  if (!t) return Invalid("PunchScale");
  Tween& tween = OnAdditive(t, true, duration);
  tween.additive_->punch = punch;
  tween.additive_->cycles = static_cast<float>(std::max(1, vibrato));
  tween.additive_->back = Math::Clamp01(elasticity);
  return tween;
}

// A zero-length tween with nothing to drive: the delay does the waiting, and the first step past
// it completes the tween. It has no target, so a callback that reaches into an object needs a
// SetTarget to be dropped along with it.
Tween& Tween::DelayedCall(float seconds, Callback callback) {
  return Create(0.0f, {}).SetDelay(seconds).OnComplete(std::move(callback));
}

// --- settings ---

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // The comparison is false for NaN as well, so that also becomes no delay.
  delay_ = seconds > 0.0f ? seconds : 0.0f;
  // Once the tween has started, a new delay takes effect at the next Restart.
  if (!started_) delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
  assert(loops != 0 && "SetLoops(0): use 1 for a single run or -1 to loop forever");
  // Every negative count is stored as -1, and a 0 that gets past the assert runs once.
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}

Tween& Tween::SetId(std::string id) {
  id_ = std::move(id);
  return *this;
}

// Keeps the shared life record next to the raw pointer, so later checks can ask whether the target
// is alive without reading the object. The owning GameObject is looked up now for the same reason.
// Null clears the target.
Tween& Tween::SetTarget(const Object* target) {
  target_ = target;
  targetLife_ = target ? target->Life() : nullptr;
  targetGameObject_ = nullptr;
  if (auto* c = dynamic_cast<const Component*>(target))
    targetGameObject_ = c->gameObject();
  else if (dynamic_cast<const GameObject*>(target))
    targetGameObject_ = target;
  return *this;
}

Tween& Tween::SetUnscaled(bool unscaled) {
  unscaled_ = unscaled;
  return *this;
}

Tween& Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return *this;
}

Tween& Tween::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

Tween& Tween::AsAuthored(std::string id, bool autoPlay) {
  assert(!id.empty() && "AsAuthored without an id: Restart(id) could never find the tween");
  SetId(std::move(id));
  // A finished tween with auto-kill on is marked killed, and Restart ignores killed tweens.
  SetAutoKill(false);
  if (!autoPlay) Pause();
  return *this;
}

Tween& Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return *this;
}

Tween& Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::Pause() {
  playing_ = false;
  return *this;
}

Tween& Tween::Play() {
  if (!playing_) {
    playing_ = true;
    skipFrame_ = Time::frameCount;  // the paused part of this frame does not count
  }
  return *this;
}

// --- control ---

void Tween::Apply(float eased) {
  // Checked on every write, because a callback earlier in the same step may have destroyed the
  // target.
  if (!TargetAlive()) return;
  if (drive_.channel != Channel::None)
    ApplyTransform(eased);
  else if (additive_)
    ApplyAdditive(eased);
  else if (driver_.apply)
    driver_.apply(eased);
}

void Tween::ApplyProgress(double linear) {
  bool forward = loopType_ != LoopType::Yoyo || completedLoops_ % 2 == 0;
  float p = static_cast<float>(forward ? linear : 1.0 - linear);
  Apply(Easing::Evaluate(ease_, p));
}

// Restart does not clear started_, so start values are taken once in the tween's life.
void Tween::StartIfNeeded() {
  if (started_) return;
  started_ = true;
  if (!TargetAlive()) return;
  if (drive_.channel != Channel::None)
    StartTransform();
  else if (driver_.start)
    driver_.start(relative_);
}

// A yoyo with an even number of loops finishes back at its start: 2 loops end at 0, 3 loops at 1.
float Tween::FinalEased() const {
  return (loopType_ == LoopType::Yoyo && loops_ > 0 && loops_ % 2 == 0) ? 0.0f : 1.0f;
}

// Bumping the generation makes an Advance or Finish that is waiting on a callback leave the fresh
// state alone. The start value is written back only if the tween had started; before that it has
// changed nothing.
void Tween::Restart() {
  if (killed_) return;
  ++generation_;
  completedLoops_ = 0;
  if (started_) Apply(0.0f);
  elapsed_ = 0.0;
  delayLeft_ = delay_;
  complete_ = false;
  playing_ = true;
  skipFrame_ = Time::frameCount;
}

void Tween::Rewind() {
  Restart();
  playing_ = false;
}

void Tween::Complete() {
  if (killed_ || complete_) return;
  if (!TargetAlive()) {
    Kill();
    return;
  }
  // Completing during the delay still needs the start values, for a relative end or a yoyo that
  // finishes at its start.
  StartIfNeeded();
  delayLeft_ = 0.0;
  Apply(FinalEased());
  // An endless tween has no last loop, so the current one is counted as done.
  completedLoops_ = loops_ < 0 ? completedLoops_ + 1 : loops_;
  elapsed_ = duration_;
  Finish(generation_);
}

// Marks the tween complete before the callback runs, so a Complete called from inside it returns
// at once.
void Tween::Finish(unsigned generation) {
  complete_ = true;
  if (onComplete_) {
    Callback cb = onComplete_;  // the callback may replace itself
    cb();
  }
  // If the callback restarted the tween, the generation has changed and auto-kill must not end the
  // new run.
  if (generation == generation_ && complete_ && autoKill_) killed_ = true;
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete && !complete_) Complete();
  // Complete may already have killed the tween, through auto-kill or its callback. With auto-kill
  // off it is still alive and is killed below.
  if (killed_) return;
  // Takes the additive offset back off, or the shake's last displacement would stay in the
  // transform. Other tweens stay where they are.
  if (!complete && Additive() && started_ && !complete_) Apply(0.0f);
  ++generation_;
  killed_ = true;
}

// Runs one step: delay, start, then as many loops as the time covers. Loops of 0.5 s with 1.15 s
// elapsed finish twice and leave 0.15 s, which is progress 0.3 of the third. Each finished loop
// applies its exact end value first.
void Tween::Advance(double dt) {
  if (killed_) return;
  if (!TargetAlive()) {
    ++generation_;
    killed_ = true;
    return;
  }
  if (!playing_ || complete_) return;
  // Zero time still goes through the step below, so a tween without a delay takes and applies its
  // start value in its first frame.
  if (skipFrame_ == Time::frameCount || dt < 0.0) dt = 0.0;
  if (delayLeft_ > 0.0) {
    delayLeft_ -= dt;
    if (delayLeft_ > kEps) return;
    // Time beyond the delay carries into the first loop: 0.1 s left and a 0.25 s step start the
    // tween 0.15 s in.
    dt = std::max(0.0, -delayLeft_);
    delayLeft_ = 0.0;
  }
  const unsigned gen = generation_;
  auto still = [&] { return gen == generation_ && !killed_; };
  // Runs a copy, since the callback may replace the function being called. Returns false when the
  // tween was restarted or killed meanwhile, and the caller must then stop without touching its
  // state.
  auto run = [&](const Callback& cb) {
    if (cb) {
      Callback copy = cb;
      copy();
    }
    return still();
  };
  StartIfNeeded();
  elapsed_ += dt;
  for (;;) {
    if (duration_ > 0.0f && elapsed_ + kEps < duration_) {
      ApplyProgress(elapsed_ / duration_);
      break;
    }
    ApplyProgress(1.0);
    ++completedLoops_;
    if (loops_ >= 0 && completedLoops_ >= loops_) {
      elapsed_ = duration_;
      // On the last loop the order is OnUpdate, OnStepComplete, then OnComplete through Finish.
      if (!run(onUpdate_) || !run(onStepComplete_)) return;
      Finish(gen);
      return;
    }
    if (!run(onStepComplete_)) return;
    // Keeps the time left over from this loop, so looping does not drift with the frame rate.
    elapsed_ -= duration_;
    // Without this exit a zero-length endless tween would never leave the loop.
    if (elapsed_ < kEps || duration_ <= 0.0f) {
      // The next loop starts on this frame; a zero-length endless tween loops once a frame.
      elapsed_ = 0.0;
      ApplyProgress(0.0);
      break;
    }
  }
  // Runs once per step, however many loops were finished in it.
  run(onUpdate_);
}

// --- state ---

const Object* Tween::target() const { return TargetAlive() ? target_ : nullptr; }

// The life check comes first because a new object may occupy the address of a destroyed target and
// would otherwise match.
bool Tween::MatchesTarget(const Object* object) const {
  if (!object || !targetLife_ || !targetLife_->alive) return false;
  return target_ == object || targetGameObject_ == object;
}

// --- by id or target ---

int Tween::Restart(std::string_view id) {
  // An empty id would otherwise match every tween that was never given one.
  if (id.empty()) return 0;
  int n = 0;
  TweenManager::Get().ForEach([&](Tween& t) {
    if (t.id_ == id) {
      t.Restart();
      ++n;
    }
  });
  return n;
}

int Tween::Kill(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  int n = 0;
  TweenManager::Get().ForEach([&](Tween& t) {
    // Killed tweens are skipped so that the returned count covers only those ended by this call.
    if (t.id_ == id && t.IsActive()) {
      t.Kill(complete);
      ++n;
    }
  });
  return n;
}

int Tween::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  int n = 0;
  TweenManager::Get().ForEach([&](Tween& t) {
    if (t.IsActive() && t.MatchesTarget(target)) {
      t.Kill(complete);
      ++n;
    }
  });
  return n;
}

int Tween::KillAll(bool complete) {
  int n = 0;
  TweenManager::Get().ForEach([&](Tween& t) {
    if (t.IsActive()) {
      t.Kill(complete);
      ++n;
    }
  });
  return n;
}

int Tween::Count(const std::string& id) {
  int n = 0;
  TweenManager::Get().ForEach([&](Tween& t) {
    if (t.id_ == id) ++n;
  });
  return n;
}

bool Tween::IsTweening(const Object* target) {
  bool any = false;
  TweenManager::Get().ForEach([&](Tween& t) {
    // Tweens still waiting out their delay count as playing; paused and finished ones do not.
    if (t.IsPlaying() && t.MatchesTarget(target)) any = true;
  });
  return any;
}

// --- handle ---

Tween* TweenHandle::get() const {
  // A killed tween reads as null even while its memory is still held. The lock ends on return, so
  // the pointer is for immediate use and should not be stored.
  auto t = tween_.lock();
  return (t && t->IsActive()) ? t.get() : nullptr;
}

void TweenHandle::Kill(bool complete) const {
  if (Tween* t = get()) t->Kill(complete);
}

void TweenHandle::Restart() const {
  if (Tween* t = get()) t->Restart();
}

}  // namespace engine
