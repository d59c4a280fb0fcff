#include "game/world/ILevelController.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace {

struct Registration {
  ILevelController* controller = nullptr;
  std::shared_ptr<engine::ObjectLife> life;
};

Registration& Current() {
  static Registration r;
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    engine::Runtime::Get().onReset.Subscribe(std::function<void()>([] { Current() = {}; }));
  }
  return r;
}

}  // namespace

ILevelController* ILevelController::Instance() {
  Registration& r = Current();
  if (r.controller && r.life && !r.life->alive) r = {};
  return r.controller;
}

void ILevelController::Register(ILevelController* controller, const engine::Object* owner) {
  Registration& r = Current();
  r.controller = controller;
  r.life = owner ? owner->Life() : nullptr;
}

void ILevelController::Unregister(ILevelController* controller) {
  Registration& r = Current();
  if (r.controller == controller) r = {};
}
