/*
 * Ties a component to its object, the runtime's hook lists and the routine scheduler.
 * SetEnabledInternal decides which lifecycle hooks a switch triggers; routine calls pass to the
 * scheduler with this component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

void Component::FixedUpdate() { Runtime::Get().DropHook(this, Runtime::kFixedHook); }
void Component::Update() { Runtime::Get().DropHook(this, Runtime::kUpdateHook); }
void Component::LateUpdate() { Runtime::Get().DropHook(this, Runtime::kLateHook); }

Transform* Component::transform() const { return gameObject_->transform(); }
const std::string& Component::tag() const { return gameObject_->tag; }
bool Component::CompareTag(std::string_view t) const { return gameObject_->tag == t; }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::SetEnabledInternal(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The flag is already stored, so a switch made on an inactive object is remembered though no
  // hook runs here.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
  if (value) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    // Checked again because Awake may have disabled the component, or switched it off and on so
    // that OnEnable already ran.
    if (enabled_ && !enabledCalled_) {
      enabledCalled_ = true;
      OnEnable();
      if (!started_) Runtime::Get().QueueStart(this);
    }
  } else if (enabledCalled_) {
    // Cleared before the call, so a component that enables itself inside OnDisable gets its
    // OnEnable.
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  // Only the object's activity counts: a disabled component on an active object can still start
  // routines.
  if (!gameObject_ || !gameObject_->activeInHierarchy()) {
    Debug::LogError("StartRoutine on an inactive object (" +
                    (gameObject_ ? gameObject_->name : std::string("?")) + ") does nothing");
    return 0;
  }
  return RoutineScheduler::Get().Start(this, std::move(routine));
}

void Component::ReserveRoutines(Routine example, int atOnce) {
  // A negative count would turn into a huge size_t, so it becomes 0.
  RoutineScheduler::Get().Reserve(std::move(example), atOnce > 0 ? static_cast<size_t>(atOnce) : 0);
}

void Component::StopRoutine(RoutineId id) { RoutineScheduler::Get().Stop(id); }
void Component::StopAllRoutines() { RoutineScheduler::Get().StopAll(this); }

}  // namespace engine
