#pragma once
// A tween drives a value from its start to its end over a duration: eased, after an optional
// delay, for one or more loops, on game time or on real time. The factories create the tween in
// the TweenManager and return a reference for chaining settings; it stays valid at least until
// the next tween update (Phase::PostLate), so configure it in the same statement:
//   Tween::Move(t, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).OnComplete([this] { Land(); });
// Keep a TweenHandle (Handle()) to reach a tween later.
//
// Timing: a tween starts at the first tween update after it is made (or restarted) and counts
// only time that passes after that call, so a 1 s tween made in Update ends exactly 1 s of game
// time later, on its end value. Start values (where a move starts from, what a getter reads) are
// taken when the tween starts, that is after its delay.
//
// Lifetime: a tween ends when it has run all its loops (auto-kill, the default), when it is
// killed, or when its target object is destroyed; the last one drops it silently, without
// OnComplete. A tween with auto-kill off stays after finishing, so Restart(id) can play it
// again: that is how tweens authored with a scene are kept (see AsAuthored).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenValue.h"

namespace engine {

class Transform;

enum class LoopType : int32_t {
  Restart,  // every loop runs from the start to the end
  Yoyo,     // odd loops run back from the end to the start
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  // What a tween drives. `start` runs once, when the tween first starts, and takes the start
  // values (with `relative`, the end becomes start + end); `apply` receives the eased progress
  // (0 = start, 1 = end; eases like OutBack pass beyond). An additive driver's apply(0) leaves
  // the target as it found it, and a killed additive tween is taken back to 0.
  struct Driver {
    std::function<void(bool relative)> start;
    std::function<void(float eased)> apply;
    bool additive = false;
  };

  // --- transforms; the transform is the target ---
  static Tween& Move(Transform* t, Vector3 end, float duration);  // world position
  static Tween& LocalMove(Transform* t, Vector3 end, float duration);
  static Tween& MoveY(Transform* t, float endY, float duration);  // world y only
  static Tween& LocalMoveY(Transform* t, float endY, float duration);
  static Tween& Scale(Transform* t, Vector3 end, float duration);  // local scale
  static Tween& Scale(Transform* t, float end, float duration);
  static Tween& Rotate(Transform* t, Quaternion end, float duration);  // world rotation
  // Shakes and punches are additive and linear unless eased otherwise: they offset the local
  // position or scale around wherever it is, and end with the offset taken back off. They add up
  // with each other and ride on code that sets the value outright (a move tween made before
  // them, a camera that follows in Update or FixedUpdate), and leave no drift when restarted.
  // `vibrato` is shakes per second for a shake and oscillations over the whole punch; `randomness`
  // (degrees, 0..180) how far each shake turns away from the opposite of the last; `elasticity`
  // (0..1) how far a punch swings back past the start.
  static Tween& ShakePosition(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
  static Tween& ShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
  static Tween& ShakeScale(Transform* t, float duration, Vector3 strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true);
  static Tween& ShakeScale(Transform* t, float duration, float strength = 1.0f, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true);
  static Tween& PunchPosition(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
  static Tween& PunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);

  // --- values ---
  // A value tween of T (taken from `end`: pass 1.0f, not 1, for a float): the getter is read
  // once, when the tween starts; the setter receives every step and the exact end value last.
  // When the getter or setter reach into an object, SetTarget it, so the tween is dropped with
  // the object instead of touching freed memory.
  template <class T>
  static Tween& To(std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, T end, float duration);
  // Calls `callback` after `seconds` (game time unless SetUnscaled).
  static Tween& DelayedCall(float seconds, Callback callback);
  // The general form behind every factory, for drivers of other engine services.
  static Tween& Create(float duration, Driver driver, const Object* target = nullptr);
  // Room for `count` more tweens alive at once, for objects made with a level that run a
  // bounded number of them (a knock-back, a patrol leg), so a busy moment finds them ready: the
  // blocks are made at the next tween pass. Reservations end with Runtime::Reset.
  static void Reserve(int count);

  // --- settings; each returns the tween for chaining ---
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);  // -1: forever
  Tween& SetId(std::string id);
  // Kill(target) finds the tween by it, and its destruction drops the tween. A component or
  // transform target also answers to Kill of its GameObject.
  Tween& SetTarget(const Object* target);
  Tween& SetUnscaled(bool unscaled = true);  // real time: runs on while the time scale is 0
  Tween& SetAutoKill(bool autoKill);
  Tween& SetRelative(bool relative = true);  // the end value is an offset from the start
  // A tween authored with a scene: given an id, kept after finishing so Restart(id) replays it,
  // and paused until then unless `autoPlay`.
  Tween& AsAuthored(std::string id, bool autoPlay = false);
  Tween& OnComplete(Callback callback);      // once all loops have run
  Tween& OnStepComplete(Callback callback);  // after every loop
  Tween& OnUpdate(Callback callback);        // after every step that moved the value
  Tween& Pause();
  Tween& Play();

  // --- control ---
  // Rewinds to the start values and plays again from the start, delay included.
  void Restart();
  // Back to the start values, paused.
  void Rewind();
  // Jumps to the end of the last loop and runs OnComplete (once); auto-kill then kills it.
  void Complete();
  // Stops the tween where it is (an additive tween takes its offset back off); with `complete`,
  // jumps to the end first and runs OnComplete. Safe to call twice, and from its own callbacks.
  void Kill(bool complete = false);

  // --- state ---
  bool IsActive() const { return !killed_; }
  bool IsPlaying() const { return !killed_ && playing_ && !complete_; }
  bool IsComplete() const { return complete_; }
  float Duration() const { return duration_; }
  float Delay() const { return delay_; }
  float Elapsed() const { return static_cast<float>(elapsed_); }  // within the current loop
  int Loops() const { return loops_; }
  int CompletedLoops() const { return completedLoops_; }
  const std::string& id() const { return id_; }
  Ease ease() const { return ease_; }
  bool unscaled() const { return unscaled_; }
  bool autoKill() const { return autoKill_; }
  // The target, or null when there is none or it is gone.
  const Object* target() const;
  TweenHandle Handle() { return TweenHandle(weak_from_this()); }

  // --- by id or target; each returns how many tweens it touched ---
  static int Restart(std::string_view id);
  static int Restart(const char* id) { return Restart(std::string_view(id ? id : "")); }
  static int Kill(std::string_view id, bool complete = false);
  static int Kill(const char* id, bool complete = false) {
    return Kill(std::string_view(id ? id : ""), complete);
  }
  static int Kill(const Object* target, bool complete = false);
  static int KillAll(bool complete = false);
  // Live tweens with this id or on this target (also those finished and kept).
  static int Count(const std::string& id);
  static bool IsTweening(const Object* target);

  // --- used by TweenManager ---
  struct Key {
   private:
    friend class Tween;
    Key() = default;
  };
  Tween(Key, float duration, Driver driver);
  ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  // The size of a tween's pooled block; 0 until the first tween is made.
  [[nodiscard]] static std::size_t BlockBytes();
  // Advances by `dt` seconds of the tween's own clock (scaled or real), as the manager does once
  // a frame.
  void Advance(double dt);
  bool MatchesTarget(const Object* object) const;

 private:
  // The transform tweens drive their transform themselves rather than through a Driver's
  // functions, so making one allocates nothing once the tween blocks are warm.
  enum class Channel : uint8_t {
    None,
    Position,
    LocalPosition,
    PositionY,
    LocalPositionY,
    LocalScale,
    Rotation
  };
  struct TransformDrive {
    Transform* transform = nullptr;
    Channel channel = Channel::None;
    Vector3 end{0.0f}, from{0.0f}, to{0.0f};
    Quaternion rotationEnd{1, 0, 0, 0}, rotationFrom{1, 0, 0, 0}, rotationTo{1, 0, 0, 0};
  };
  static Tween& OnTransform(Transform* t, Channel channel, Vector3 end, float duration);
  void StartTransform();
  void ApplyTransform(float eased);

  // Shakes and punches drive their transform themselves as well: their state and a shake's
  // offsets are kept in pooled blocks (apart, so other tweens stay small) and the channel a layer
  // shares comes from a reused list, so a shake allocates nothing once the pools are warm.
  struct AdditiveChannel;
  struct AdditiveDrive {
    Transform* transform = nullptr;  // set for a shake or punch
    bool scale = false;              // the local scale, else the local position
    AdditiveChannel* channel = nullptr;
    Vector3 lastOffset{0.0f};
    int epoch = -1;
    std::vector<Vector3, BlockPool::Allocator<Vector3>> points;  // a shake's; empty for a punch
    Vector3 punch{0.0f};
    float cycles = 1.0f, back = 1.0f;  // a punch's oscillations and swing back
  };
  static Tween& OnAdditive(Transform* t, bool scale, float duration);
  static AdditiveChannel* TakeChannel(const Transform* t, bool scale);
  static void DropChannel(AdditiveChannel* channel);
  [[nodiscard]] Vector3 AdditiveOffset(float eased) const;
  void ApplyAdditive(float eased);
  [[nodiscard]] bool Additive() const { return driver_.additive || additive_; }

  bool TargetAlive() const { return !targetLife_ || targetLife_->alive; }
  void Apply(float eased);
  void ApplyProgress(double linear);  // linear progress of the current loop
  void StartIfNeeded();
  void Finish(unsigned generation);
  float FinalEased() const;

  Driver driver_;
  TransformDrive drive_;
  AdditiveDrive* additive_ = nullptr;  // a shake's or punch's, in its own pooled block
  float duration_ = 0.0f;
  float delay_ = 0.0f;
  double delayLeft_ = 0.0;
  Ease ease_ = Easing::kDefault;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  std::string id_;
  const Object* target_ = nullptr;
  const Object* targetGameObject_ = nullptr;
  std::shared_ptr<ObjectLife> targetLife_;
  bool unscaled_ = false;
  bool autoKill_ = true;
  bool relative_ = false;
  Callback onComplete_, onStepComplete_, onUpdate_;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  double elapsed_ = 0.0;
  int completedLoops_ = 0;
  int skipFrame_ = 0;        // the frame whose time had passed when the tween was (re)started
  unsigned generation_ = 0;  // bumped by Restart/Rewind/Kill, so callbacks can see a reset
};

template <class T>
Tween& Tween::To(std::type_identity_t<std::function<T()>> getter,
                 std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
  struct State {
    T from{};
    T to{};
  };
  auto state = std::make_shared<State>();
  state->to = end;
  Driver d;
  if (getter && setter) {
    d.start = [getter, state, end](bool relative) {
      state->from = getter();
      state->to = relative ? TweenValue<T>::Add(state->from, end) : end;
    };
    d.apply = [setter, state](float e) { setter(TweenValue<T>::Lerp(state->from, state->to, e)); };
  }
  return Create(duration, std::move(d));
}

}  // namespace engine
