#pragma once
// One registered implementation of a level-wide interface, bound to the life of its owner
// object: it reads empty once the owner is gone, and after a runtime reset.
#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

template <class I>
class LevelRegistration {
 public:
  static I* Get() {
    Slot& s = Current();
    if (s.item && s.life && !s.life->alive) s = {};
    return s.item;
  }
  static void Set(I* item, const engine::Object* owner) {
    Slot& s = Current();
    s.item = item;
    s.life = owner ? owner->Life() : nullptr;
  }
  static void Clear(I* item) {
    Slot& s = Current();
    if (s.item == item) s = {};
  }

 private:
  struct Slot {
    I* item = nullptr;
    std::shared_ptr<engine::ObjectLife> life;
  };
  static Slot& Current() {
    static Slot slot;
    static bool hooked = false;
    if (!hooked) {
      hooked = true;
      engine::Runtime::Get().onReset.Subscribe(std::function<void()>([] { slot = {}; }));
    }
    return slot;
  }
};
