/*
 * Steps state machines described by a shared controller, with the clock, parameter values and
 * behaviour instances kept per animator. Enabled animators sit in a registry that UpdateAll walks
 * once a frame, calling Advance, which enters the state, moves the clock, fires events and then
 * follows transitions. Hooks and event callbacks may call back into the animator in the middle of
 * a step. Changes that make the running step stale therefore bump epoch_, and the step compares it
 * after each callback and returns at once when it differs.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Ends the loop in Advance when transitions keep holding, such as two states that lead to each
// other without conditions. Whatever still holds is taken up by the next step.
constexpr int kMaxTransitionsPerStep = 8;
// Frame times summed in float fall a hair short of the clip's end; within this (normalized)
// margin a point counts as reached.
constexpr float kEpsilon = 1e-5f;

// An enabled animator's registryIndex_ is its slot in this list, and -1 means it is not listed.
// Code that moves entries must update the index too.
struct AnimatorRegistry {
  std::vector<Animator*> list;  // enabled animators; null slots until the next compaction
  bool dirty = false;
  bool systemAdded = false;
};

AnimatorRegistry& Reg() {
  static AnimatorRegistry r;
  return r;
}

std::string ObjectName(const Animator* a) {
  return a->gameObject() ? a->gameObject()->name : std::string("?");
}

}  // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
  SetController(std::move(controller));
}

Animator::~Animator() { Unregister(); }

int Animator::StringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps characters above 127 from being sign-extended, which would
  // change the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// Behaviour instances belong to the old controller's states by index, so they are dropped here and
// made anew when a state is first entered.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  behaviours_.clear();
  behavioursMade_.clear();
  warnedNoController_ = false;
  Rebind();
}

// Returns to the default state without calling OnStateExit. The new epoch stops a step that is
// running, and entered_ = false makes the next step call OnStateEnter. Only bools take their
// default value; triggers start unset.
void Animator::Rebind() {
  ++epoch_;
  entered_ = false;
  time_ = 0.0f;
  values_.clear();
  current_ = -1;
  if (!controller_) return;
  current_ = controller_->defaultState();
  for (const AnimatorParameter& p : controller_->parameters())
    values_.push_back(p.type == AnimatorParameterType::Bool && p.defaultValue);
}

// --- registry and the frame system ---

void Animator::EnsureSystem() {
  AnimatorRegistry& r = Reg();
  if (r.systemAdded) return;
  r.systemAdded = true;
  // Tweens run in the same phase at order 0; animators follow them.
  Runtime::Get().AddSystem(Phase::PostLate, &Animator::UpdateAll, 10);
  Runtime::Get().onReset.Subscribe([] {
    AnimatorRegistry& reg = Reg();
    // Animators that outlive the reset get -1, so that they can register again and a later
    // Unregister does not touch a slot that is gone.
    for (Animator* a : reg.list)
      if (a) a->registryIndex_ = -1;
    reg.list.clear();
    reg.dirty = false;
  });
}

void Animator::Register() {
  if (registryIndex_ >= 0) return;
  EnsureSystem();
  registryIndex_ = static_cast<int>(Reg().list.size());
  Reg().list.push_back(this);
}

// Empties the slot instead of erasing it, because UpdateAll may be walking the list by index and
// the other animators' indices must stay right. A second call, as from OnDestroy and then the
// destructor, returns at the first line.
void Animator::Unregister() {
  if (registryIndex_ < 0) return;
  AnimatorRegistry& r = Reg();
  if (registryIndex_ < static_cast<int>(r.list.size()) && r.list[registryIndex_] == this)
    r.list[registryIndex_] = nullptr;
  registryIndex_ = -1;
  r.dirty = true;
}

void Animator::UpdateAll() {
  AnimatorRegistry& r = Reg();
  // By index: a hook may enable or disable animators while this runs.
  for (size_t i = 0; i < r.list.size(); ++i) {
    // The size is read again on each pass, so an animator enabled by a hook is appended and still
    // stepped in this frame.
    Animator* a = r.list[i];
    if (!a || !a->isActiveAndEnabled()) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime
                                                                 : Time::deltaTime);
  }
  if (!r.dirty) return;
  // Closes the gaps after the walk, keeping the order: A, null, B becomes A at 0 and B at 1, with
  // the list cut to 2. Writing in place works because n never runs ahead of the slot being read.
  size_t n = 0;
  for (Animator* a : r.list) {
    if (!a) continue;
    a->registryIndex_ = static_cast<int>(n);
    r.list[n++] = a;
  }
  r.list.resize(n);
  r.dirty = false;
}

void Animator::OnEnable() { Register(); }

void Animator::OnDisable() {
  Unregister();
  // Both branches bump epoch_, since Rebind does so itself; a hook that disables its own animator
  // thus stops the step that called it.
  if (!keepStateOnDisable)
    Rebind();
  else
    ++epoch_;
}

void Animator::OnDestroy() { Unregister(); }

// --- parameters ---

int Animator::ParameterIndex(int id, const char* call, const std::string& name) const {
  if (!controller_) {
    if (!warnedNoController_) {
      Debug::LogWarning("Animator on \"" + ObjectName(this) + "\": " + call +
                        " before SetController: the animator has no states or parameters");
      // GetBool is const but reports too. The flag limits this warning to one until SetController
      // clears it.
      const_cast<Animator*>(this)->warnedNoController_ = true;
    }
    return -1;
  }
  int i = controller_->FindParameter(id);
  if (i < 0)
    Debug::LogWarning("Animator on \"" + ObjectName(this) + "\": " + call + " of parameter " +
                      (name.empty() ? std::to_string(id) : "\"" + name + "\"") +
                      ", which controller " + controller_->name() + " does not have");
  return i;
}

void Animator::SetValue(int index, bool value) {
  if (index < 0) return;
  // The controller may have gained parameters since Rebind sized values_; the added slots start
  // unset.
  if (values_.size() < controller_->parameters().size())
    values_.resize(controller_->parameters().size(), 0);
  values_[index] = value;
}

void Animator::SetTrigger(const std::string& name) {
  SetValue(ParameterIndex(StringToHash(name), "SetTrigger", name), true);
}
void Animator::SetTrigger(int id) { SetValue(ParameterIndex(id, "SetTrigger", ""), true); }
void Animator::ResetTrigger(const std::string& name) {
  SetValue(ParameterIndex(StringToHash(name), "ResetTrigger", name), false);
}
void Animator::ResetTrigger(int id) { SetValue(ParameterIndex(id, "ResetTrigger", ""), false); }
void Animator::SetBool(const std::string& name, bool value) {
  SetValue(ParameterIndex(StringToHash(name), "SetBool", name), value);
}
void Animator::SetBool(int id, bool value) { SetValue(ParameterIndex(id, "SetBool", ""), value); }

bool Animator::GetBool(const std::string& name) const {
  int i = ParameterIndex(StringToHash(name), "GetBool", name);
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[i];
}
bool Animator::GetBool(int id) const {
  int i = ParameterIndex(id, "GetBool", "");
  return i >= 0 && i < static_cast<int>(values_.size()) && values_[i];
}

bool Animator::HasParameter(const std::string& name) const {
  return controller_ && controller_->FindParameter(name) >= 0;
}

// --- states ---

const std::string& Animator::GetCurrentStateName() const {
  static const std::string none;
  if (!controller_ || current_ < 0) return none;
  return controller_->states()[current_].name;
}

bool Animator::IsInState(const std::string& stateName) const {
  return controller_ && current_ >= 0 && controller_->states()[current_].name == stateName;
}

float Animator::GetCurrentStateLength() const {
  if (!controller_ || current_ < 0) return 0.0f;
  return controller_->states()[current_].length;
}

float Animator::GetNormalizedTime() const {
  float len = GetCurrentStateLength();
  if (!controller_ || current_ < 0) return 0.0f;
  return len > 0.0f ? time_ / len : 1.0f;
}

std::vector<std::unique_ptr<StateMachineBehaviour>>& Animator::BehavioursOf(int state) {
  const size_t n = controller_->states().size();
  if (behaviours_.size() < n) {
    behaviours_.resize(n);
    behavioursMade_.resize(n, 0);
  }
  // Instances are made on the first entry to a state and reused on later ones, so their fields
  // persist between visits. The flag also keeps factories that returned null from being called
  // again.
  if (!behavioursMade_[state]) {
    behavioursMade_[state] = 1;
    for (auto& make : controller_->states()[state].behaviours)
      if (auto b = make()) behaviours_[state].push_back(std::move(b));
  }
  return behaviours_[state];
}

// A changed epoch means Play, Rebind or a disable happened inside the callback; current_ and time_
// may then belong to another state.
bool Animator::Interrupted(uint64_t epoch) const {
  return epoch != epoch_ || !isActiveAndEnabled();
}

bool Animator::EnterState(uint64_t epoch) {
  // Set before the hooks run, so a Play made from OnStateEnter sees the state as entered and calls
  // its OnStateExit.
  entered_ = true;
  auto& list = BehavioursOf(current_);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->OnStateEnter(*this);
    if (Interrupted(epoch)) return false;
  }
  return true;
}

bool Animator::ExitState(uint64_t epoch) {
  auto& list = BehavioursOf(current_);
  for (size_t i = 0; i < list.size(); ++i) {
    list[i]->OnStateExit(*this);
    if (Interrupted(epoch)) return false;
  }
  return true;
}

// Fires the events after fromTime and up to toTime, both in seconds. The same margin is added to
// both ends, so an event at 0.5 that fires when the clock reaches 0.499995 is not fired again by
// the next step, which starts there.
bool Animator::FireEvents(float fromTime, float toTime, uint64_t epoch) {
  const AnimatorState& s = controller_->states()[current_];
  if (s.events.empty() || toTime < fromTime) return true;
  // Normalized; a state entered this step starts just before 0 so events at 0 fire.
  const float len = s.length;
  // A zero-length state spans -1 to 1 on entry, so events from 0 to 1 fire then. Later steps run
  // from 1 to 1 and fire nothing.
  const float from = len > 0.0f ? fromTime / len : (fromTime < 0.0f ? -1.0f : 1.0f);
  const float to = len > 0.0f ? toTime / len : 1.0f;
  // Copy: a callback may not outlive the controller, but it may run Play on this animator.
  std::vector<AnimatorState::Event> events = s.events;
  for (const AnimatorState::Event& e : events) {
    if (!e.callback) continue;
    if (!s.loop) {
      if (e.normalizedTime > from + kEpsilon && e.normalizedTime <= to + kEpsilon) {
        e.callback(*this);
        if (Interrupted(epoch)) return false;
      }
      continue;
    }
    // Looping: the event sits at k + t for every cycle k.
    const float t = e.normalizedTime - std::floor(e.normalizedTime);
    // Starts at the first cycle whose event lies after from. With t = 0.25, from = 0.9 and to =
    // 2.3, k starts at floor(0.65) + 1 = 1 and the event fires at 1.25 and 2.25.
    for (float k = std::floor(from + kEpsilon - t) + 1.0f; k + t <= to + kEpsilon; k += 1.0f) {
      // On entry from is negative, and cycles before the state began must not fire.
      if (k < 0.0f) continue;
      e.callback(*this);
      if (Interrupted(epoch)) return false;
    }
  }
  return true;
}

// All conditions must hold together, and a transition without conditions depends on its exit time
// alone. A parameter index of -1, as ParameterFor returns for an unknown name, makes it fail.
bool Animator::Holds(const AnimatorTransition& t) const {
  if (t.to < 0) return false;
  for (const AnimatorTransition::Condition& c : t.conditions) {
    if (c.parameter < 0 || c.parameter >= static_cast<int>(values_.size())) return false;
    bool v = values_[c.parameter] != 0;
    if (c.mode == AnimatorTransition::Mode::IfNot ? v : !v) return false;
  }
  if (t.hasExitTime) {
    float len = GetCurrentStateLength();
    // A zero-length state has no exit point to wait for, so it may leave at once.
    if (len > 0.0f && time_ / len < t.exitTime - kEpsilon) return false;
  }
  return true;
}

const AnimatorTransition* Animator::FindTransition() const {
  const auto& all = controller_->transitions();
  for (int i : controller_->anyStateTransitions()) {
    const AnimatorTransition& t = all[i];
    // Without this, an any-state transition on a bool that stays true would enter its own target
    // again and again within a step.
    if (t.to == current_ && !t.canTransitionToSelf) continue;
    if (Holds(t)) return &t;
  }
  for (int i : controller_->states()[current_].transitions)
    if (Holds(all[i])) return &all[i];
  return nullptr;
}

void Animator::Advance(float seconds) {
  if (!controller_ || current_ < 0) return;
  const uint64_t epoch = epoch_;
  if (values_.size() < controller_->parameters().size())
    values_.resize(controller_->parameters().size(), 0);
  if (!entered_) {
    if (!EnterState(epoch)) return;
    if (!FireEvents(-1.0f, 0.0f, epoch)) return;
  }
  const float before = time_;
  // At zero or negative dt the clock stands still, but transitions below are still tested, so a
  // trigger works while the animator is paused by speed 0.
  const float dt = seconds * speed * controller_->states()[current_].speed;
  if (dt > 0.0f) {
    time_ += dt;
    if (!FireEvents(before, time_, epoch)) return;
  }
  for (int n = 0; n < kMaxTransitionsPerStep; ++n) {
    const AnimatorTransition* t = FindTransition();
    if (!t) break;
    // Cleared before the hooks, so a trigger set again in OnStateExit or OnStateEnter survives for
    // a following transition. Holds has already checked these indices.
    for (const AnimatorTransition::Condition& c : t->conditions)
      if (c.mode == AnimatorTransition::Mode::Trigger) values_[c.parameter] = 0;
    // Time past the exit point carries into the next state, so rhythms do not drift with the
    // frame rate.
    float carry = 0.0f;
    if (t->hasExitTime) {
      float len = GetCurrentStateLength();
      carry = time_ - t->exitTime * len;
      // With length 0.5, exit time 1, dt 0.05 and the clock at 0.52, 0.02 seconds carry over. An
      // excess above dt means the exit point was passed in an earlier step and a condition held
      // the transition back, so the next state starts at 0.
      if (carry < 0.0f || carry > dt) carry = 0.0f;
    }
    const int to = t->to;
    if (!ExitState(epoch)) return;
    current_ = to;
    time_ = 0.0f;
    entered_ = false;
    if (!EnterState(epoch)) return;
    if (!FireEvents(-1.0f, 0.0f, epoch)) return;
    if (carry > 0.0f) {
      time_ = carry;
      // Events at 0 were fired by the call above, and this range excludes its start, so they do
      // not fire twice.
      if (!FireEvents(0.0f, time_, epoch)) return;
    }
  }
}

void Animator::Play(const std::string& stateName, float normalizedTime) {
  if (!controller_) {
    Debug::LogError("Animator on \"" + ObjectName(this) + "\": Play(\"" + stateName +
                    "\") before SetController");
    return;
  }
  int s = controller_->FindState(stateName);
  if (s < 0) {
    Debug::LogError("Animator on \"" + ObjectName(this) + "\": Play of unknown state \"" +
                    stateName + "\" in controller " + controller_->name());
    return;
  }
  const uint64_t epoch = ++epoch_;  // a running step stops
  const bool live = isActiveAndEnabled();
  // If an exit hook calls Play itself or disables the animator, that later change stands and this
  // call gives up.
  if (live && entered_ && current_ >= 0 && !ExitState(epoch)) return;
  current_ = s;
  // Converts to seconds: 0.5 of a 2 second clip starts at 1 second. Negative values start at 0.
  time_ = std::max(0.0f, normalizedTime) * controller_->states()[s].length;
  entered_ = false;
  if (live) EnterState(epoch);
}

}  // namespace engine
