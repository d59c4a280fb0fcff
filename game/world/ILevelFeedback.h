#pragma once
// The floating feedback the world shows (damage numbers, death messages, pooled effects). The
// level's feedback (TextDamageUI and UIEffectInPool) implements it and registers itself; without
// one the world shows nothing and carries on.
#include "engine/core/Math.h"

namespace engine {
class Object;
class Prefab;
class Transform;
}  // namespace engine

class ILevelFeedback {
 public:
  virtual ~ILevelFeedback() = default;

  // "-amount" above a hurt zombie.
  virtual void ShowDamage(engine::Transform* positionTextDamage, int damage) = 0;
  // A random death message above a dying zombie (throttled by the implementation).
  virtual void ShowDieMessage(engine::Transform* positionTextDamage) = 0;
  // An effect from the pool "PoolUI", returned to it after `timeExist` seconds. The world always
  // passes a positive time (blood 0.8 s, impacts 1.8 s).
  virtual void ShowOffEffect(const engine::Prefab& effect, engine::Vector3 position,
                             engine::Quaternion rotation, float timeExist) = 0;

  // As ILevelController: the registration ends with `owner` and on a runtime reset.
  static ILevelFeedback* Instance();
  static void Register(ILevelFeedback* feedback, const engine::Object* owner);
  static void Unregister(ILevelFeedback* feedback);
};
