#pragma once
// Scene-bound singleton base of the SDK's components: the newest created instance is the one
// handed out, and its object goes with its scene. T derives from TVSDK_Singleton<T>.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace TarvoSDK::Singleton {

template <class T>
class TVSDK_Singleton : public engine::Behaviour {
 public:
  // The live instance; found among the loaded objects or created on first use. Null while the
  // runtime tears everything down or after the application has quit.
  static T* Instance() {
    if (!_instance) {
      engine::Runtime& rt = engine::Runtime::Get();
      if (rt.IsTearingDown() || rt.HasQuit()) return nullptr;
      _instance = engine::GameObject::FindObjectOfType<T>();
      if (!_instance) _instance = engine::GameObject::Create("")->AddComponent<T>();
    }
    return _instance.get();
  }
  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 protected:
  // Subclasses that override Awake call this first.
  void Awake() override { _instance = static_cast<T*>(this); }

  static inline engine::Ref<T> _instance;  // reads null once its object is destroyed
};

}  // namespace TarvoSDK::Singleton
