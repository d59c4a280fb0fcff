#pragma once
// Base of every engine object: a run-unique instance id, a liveness flag that weak references
// read, and deferred destruction.
#include <memory>

namespace engine {

class GameObject;

struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  int InstanceId() const { return instanceId_; }
  // The object's place among those made since the scene it was made in began building. Noise
  // seeded by it stays the same when other scenes gain or lose objects.
  [[nodiscard]] int SceneInstanceId() const { return sceneInstanceId_; }
  // Called by the scene manager just before a scene's builder runs, and by Runtime::Reset (a
  // fresh start counts from 1 again, so a level built after it plays as the first one did).
  static void BeginSceneInstanceIds();
  // False once the object was destroyed (or its destruction has been carried out).
  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<ObjectLife>& Life() const { return life_; }

  // Destroys a GameObject (with its children and components) or a single Component at the end
  // of the frame, or `delay` seconds of game time later. Destroying twice is harmless.
  static void Destroy(Object* object, float delay = 0.0f);
  static void DontDestroyOnLoad(GameObject* object);

 private:
  int instanceId_;
  int sceneInstanceId_;
  std::shared_ptr<ObjectLife> life_;
};

// A weak reference that reads null once its object is gone, so a handler kept across frames never
// touches a freed object. Cheap to copy and to dereference.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) life_ = object->Life();
  }
  T* get() const { return (life_ && life_->alive) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  operator T*() const { return get(); }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  T* ptr_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};

}  // namespace engine
