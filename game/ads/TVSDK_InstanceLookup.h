#pragma once
// The shared Instance() step of the SDK's singleton bases: the recorded instance, else a live
// component of type T among the loaded objects, else a new unnamed object with one. Nothing is
// found or created while the runtime tears down or after the application has quit.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace TarvoSDK::Singleton {

template <class T>
T* FindOrCreateInstance(engine::Ref<T>& instance) {
  if (!instance) {
    engine::Runtime& rt = engine::Runtime::Get();
    if (rt.IsTearingDown() || rt.HasQuit()) return nullptr;
    instance = engine::GameObject::FindObjectOfType<T>();
    // Awake runs inside AddComponent and may record the new component itself.
    if (!instance) instance = engine::GameObject::Create("")->AddComponent<T>();
  }
  return instance.get();
}

}  // namespace TarvoSDK::Singleton
