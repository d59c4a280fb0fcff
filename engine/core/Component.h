#pragma once
// Components are owned by their GameObject. The runtime calls their hooks:
//   Awake       once, when the component first belongs to an active object
//   OnEnable    after Awake, and on every later enable (object active and component enabled)
//   Start       once, before the component's first FixedUpdate or Update
//   FixedUpdate each fixed step; Update and LateUpdate each frame (active and enabled only)
//   OnDisable   when the object is deactivated or the component disabled, and before OnDestroy
//   OnDestroy   when the object or component is destroyed (only if Awake ran)
// Contact hooks are called on every component of an active object, also on disabled ones,
// so a disabled behaviour can enable itself in response to a contact.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;    // the other object's collider
  Rigidbody* rigidbody = nullptr;  // the other object's body, if any
  GameObject* gameObject = nullptr;
  Vector3 point{0.0f};  // one contact point in world space
  Vector3 relativeVelocity{0.0f};
};

class Component : public Object {
 public:
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;
  template <class T>
  T* GetComponent() const;

  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component and runs it to its first wait. It stops when the
  // object is deactivated or destroyed. Returns 0 (and starts nothing) on an inactive object.
  RoutineId StartRoutine(Routine routine);
  // Makes room for `atOnce` routines like `example` running at the same time (the example is
  // not run): for objects made with a level, from Awake, so a routine they start in a busy
  // moment finds its frame and task ready.
  void ReserveRoutines(Routine example, int atOnce = 1);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base hooks do nothing and take the component off the runtime's list for that hook, so
  // only components that override one are called each step. An override never calls them.
  virtual void FixedUpdate();
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationQuit() {}

 protected:
  Component() = default;
  bool enabled_ = true;
  void SetEnabledInternal(bool value);

 private:
  friend class GameObject;
  friend class Runtime;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  int registryIndex_ = -1;
  int hookIndex_[3] = {-1, -1, -1};  // place in the runtime's FixedUpdate, Update, LateUpdate lists
};

// A component that can be switched on and off.
class Behaviour : public Component {
 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value) { SetEnabledInternal(value); }
};

}  // namespace engine
