#pragma once
// Plays an AnimatorController on its object: keeps the current state and its clock, the bool
// and trigger parameters, and this animator's StateMachineBehaviour instances. The engine steps
// every enabled animator once a frame in Phase::PostLate (after LateUpdate), by the scaled frame
// time, or by the real frame time with AnimatorUpdateMode::UnscaledTime, which keeps pop-up and
// screen-transition animations running while Time::timeScale is 0.
//
// Within one step: the default state is entered if it has not been yet, the clock advances and
// passes the state's events, then transitions fire (any-state ones first, then the state's own,
// each in the order added; at most 8 per step). A trigger stays set until a transition that
// tests it fires, or until ResetTrigger. Disabling the animator (or deactivating its object, as
// a pool's Despawn does) sends it back to its default state with default parameters, unless
// keepStateOnDisable is set; OnStateExit is not called then.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller);
  ~Animator() override;

  // A stable id for a parameter name (32-bit FNV-1a), for ids computed once per class.
  static int StringToHash(std::string_view name);

  // Starts over in the controller's default state with default parameters. Shared: many
  // animators may play one controller.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  float speed = 1.0f;  // multiplies the clock
  bool keepStateOnDisable = false;

  // Unknown names are reported (warning) and ignored; GetBool of one returns false.
  void SetTrigger(const std::string& name);
  void SetTrigger(int id);
  void ResetTrigger(const std::string& name);
  void ResetTrigger(int id);
  void SetBool(const std::string& name, bool value);
  void SetBool(int id, bool value);
  // Also reads a trigger: true while it is set.
  bool GetBool(const std::string& name) const;
  bool GetBool(int id) const;
  bool HasParameter(const std::string& name) const;

  // Switches to the state at once, from `normalizedTime` of its clip; restarts it if it is the
  // current state. On an active animator OnStateExit of the old state and OnStateEnter of the
  // new one run inside this call; on an inactive one the new state is entered on its first step.
  // An unknown state is reported and changes nothing.
  void Play(const std::string& stateName, float normalizedTime = 0.0f);

  // Empty without a controller.
  const std::string& GetCurrentStateName() const;
  bool IsInState(const std::string& stateName) const;
  // Time in the current state over its length: grows past 1 (a looping state's integer part
  // counts its cycles). 1 for a zero-length state.
  float GetNormalizedTime() const;
  float GetCurrentStateLength() const;

  // Steps this animator by `seconds` of its own clock (before `speed`). The engine calls it
  // every frame; tests and tools may call it directly.
  void Advance(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static void UpdateAll();
  static void EnsureSystem();
  void Register();
  void Unregister();
  void Rebind();
  int ParameterIndex(int id, const char* call, const std::string& name) const;
  void SetValue(int index, bool value);
  bool Holds(const AnimatorTransition& t) const;
  const AnimatorTransition* FindTransition() const;
  // Each returns false when a hook changed the animator (Play, disable, new controller), so the
  // step that called it must stop.
  bool EnterState(uint64_t epoch);
  bool ExitState(uint64_t epoch);
  bool FireEvents(float fromTime, float toTime, uint64_t epoch);
  bool Interrupted(uint64_t epoch) const;
  std::vector<std::unique_ptr<StateMachineBehaviour>>& BehavioursOf(int state);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<char> values_;  // per controller parameter
  std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours_;  // per state
  std::vector<char> behavioursMade_;
  int current_ = -1;
  float time_ = 0.0f;     // seconds in the current state
  bool entered_ = false;  // OnStateEnter of the current state has run
  uint64_t epoch_ = 0;    // bumped by every change that must stop a running step
  int registryIndex_ = -1;
  bool warnedNoController_ = false;
};

}  // namespace engine
