#pragma once
// Base of the game's managers: one instance per run that survives every scene load. T derives
// from CustomPersistentSingleton<T> and must be default-constructible.
//
// The first instance wins: a copy created later (a scene holding the managers loaded again)
// disables itself and destroys its object at the end of the frame, leaving the first untouched.
// Subclasses that override Awake call this base Awake first and do their own creation work only
// when IsInstance() holds.
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

template <class T>
class CustomPersistentSingleton : public engine::Behaviour {
 public:
  // The live instance, found or created on first use. Null once the application has begun to
  // quit (so shutdown code never resurrects a manager) and while the runtime tears everything
  // down; callers that can run then must check.
  static T* Instance() {
    HookReset();
    if (applicationIsQuitting) return nullptr;
    if (!_instance) _instance = engine::GameObject::FindObjectOfType<T>();
    if (!_instance && !engine::Runtime::Get().IsTearingDown()) {
      engine::GameObject* go = engine::GameObject::Create("");
      // Awake runs inside AddComponent and records the new component as the instance.
      _instance = go->AddComponent<T>();
    }
    return _instance.get();
  }

  // True for the one live instance, false for a later copy that is on its way out.
  bool IsInstance() const { return _instance.get() == static_cast<const T*>(this); }

 protected:
  // Creation step.
  void Awake() override {
    HookReset();
    if (!engine::Application::isPlaying) return;
    T* self = static_cast<T*>(this);
    if (!_instance) {
      _instance = self;
      engine::Object::DontDestroyOnLoad(gameObject());
      return;
    }
    if (_instance.get() != self) {
      // Disabled first, so the doomed copy never enables, starts or subscribes before it goes.
      SetEnabled(false);
      engine::Object::Destroy(gameObject());
    }
  }

  // Quit step: from now on Instance() hands out nothing for this T.
  void OnApplicationQuit() override {
    HookReset();
    applicationIsQuitting = true;
  }

  static inline engine::Ref<T> _instance;
  static inline bool applicationIsQuitting = false;

 private:
  // A runtime reset (a fresh start, each test) begins a new run: quitting is over and the old
  // instance is gone with its object.
  static void HookReset() {
    static bool hooked = false;
    if (hooked) return;
    hooked = true;
    engine::Runtime::Get().onReset.Subscribe(std::function<void()>([] {
      applicationIsQuitting = false;
      _instance = nullptr;
    }));
  }
};
