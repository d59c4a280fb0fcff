#pragma once
// Scene-bound singleton base of the SDK's components: the newest created instance is the one
// handed out, and its object goes with its scene. T derives from TVSDK_Singleton<T>.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "game/ads/TVSDK_InstanceLookup.h"

namespace TarvoSDK::Singleton {

template <class T>
class TVSDK_Singleton : public engine::Behaviour {
 public:
  // The live instance; found among the loaded objects or created on first use. Null while the
  // runtime tears everything down or after the application has quit.
  static T* Instance() { return FindOrCreateInstance(_instance); }
  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 protected:
  // Subclasses that override Awake call this first.
  void Awake() override { _instance = static_cast<T*>(this); }

  static inline engine::Ref<T> _instance;  // reads null once its object is destroyed
};

}  // namespace TarvoSDK::Singleton
