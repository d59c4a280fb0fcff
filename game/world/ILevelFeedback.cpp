#include "game/world/ILevelFeedback.h"

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace {

struct Registration {
  ILevelFeedback* feedback = nullptr;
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

ILevelFeedback* ILevelFeedback::Instance() {
  Registration& r = Current();
  if (r.feedback && r.life && !r.life->alive) r = {};
  return r.feedback;
}

void ILevelFeedback::Register(ILevelFeedback* feedback, const engine::Object* owner) {
  Registration& r = Current();
  r.feedback = feedback;
  r.life = owner ? owner->Life() : nullptr;
}

void ILevelFeedback::Unregister(ILevelFeedback* feedback) {
  Registration& r = Current();
  if (r.feedback == feedback) r = {};
}
