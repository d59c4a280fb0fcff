#pragma once
// Persistent singleton base where the newest copy wins: each new instance destroys every older
// live copy (by InitializationTime) and survives scene loads. Copies created in the same frame
// share a time and all survive; the first of them found is the instance.
// The engine has no hidden / not-saved object flags, so an object this base creates is a plain
// object.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/ads/TVSDK_InstanceLookup.h"

namespace TarvoSDK::Singleton {

template <class T>
class TVSDK_PersistentHumbleSingleton : public engine::Behaviour {
 public:
  // Seconds since the game started, when this copy was created.
  float InitializationTime = 0.0f;

  static T* Instance() { return FindOrCreateInstance(_instance); }
  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    InitializationTime = engine::Time::realtimeSinceStartup;
    engine::Object::DontDestroyOnLoad(gameObject());
    bool instanceDestroyed = false;
    for (T* other : engine::GameObject::FindObjectsOfType<T>()) {
      if (other == self || other->InitializationTime >= InitializationTime) continue;
      if (_instance.get() == other) instanceDestroyed = true;
      engine::Object::Destroy(other->gameObject());
    }
    // The destroyed copies stay alive until the end of the frame; the newest takes over now.
    if (!_instance || instanceDestroyed) _instance = self;
  }

  static inline engine::Ref<T> _instance;  // reads null once its object is destroyed
};

}  // namespace TarvoSDK::Singleton
