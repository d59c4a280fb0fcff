#pragma once
// Persistent singleton base of the SDK's managers: the first instance survives every scene
// load; a later copy disables itself and destroys its object at the end of the frame.
// T derives from TVSDK_PersistentSingleton<T>; subclasses that override Awake call this base
// Awake first and do their own creation work only when IsInstance() holds.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/ads/TVSDK_InstanceLookup.h"

namespace TarvoSDK::Singleton {

template <class T>
class TVSDK_PersistentSingleton : public engine::Behaviour {
 public:
  // The live instance; found among the loaded objects or created on first use. Null while the
  // runtime tears everything down or after the application has quit.
  static T* Instance() { return FindOrCreateInstance(_instance); }
  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 protected:
  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!_instance) {
      _instance = self;
      engine::Object::DontDestroyOnLoad(gameObject());
      return;
    }
    if (_instance.get() != self) {
      SetEnabled(false);  // never enables, starts or subscribes before it goes
      engine::Object::Destroy(gameObject());
    }
  }

  static inline engine::Ref<T> _instance;  // reads null once its object is destroyed
};

}  // namespace TarvoSDK::Singleton
