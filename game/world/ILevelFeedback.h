#pragma once
// The floating feedback the world shows (damage numbers, death messages, chatter, gene and truck
// texts, pooled effects). The level's feedback (TextDamageUI and UIEffectInPool) implements it
// and registers itself; without one the world shows nothing and carries on.
#include <cstdint>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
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

  // The calls below show nothing unless the implementation overrides them, so stand-ins need
  // only the ones they test.
  // A random chatter line above a human.
  virtual void ShowHumanWanderingText(engine::Transform* positionText) { (void)positionText; }
  // "Get a <gene icon>" where the leader picked a gene up.
  virtual void ShowEatGeneText(engine::Transform* positionText) { (void)positionText; }
  // The escape truck's load after taking one zombie: amount of missionRequire.
  virtual void ShowLoadTruckText(engine::Transform* positionText, int16_t amount,
                                 int16_t missionRequire) {
    (void)positionText, (void)amount, (void)missionRequire;
  }
  // The escape truck drives off.
  virtual void ShowLeavingTruck(engine::Transform* positionText) { (void)positionText; }
  // An effect from "PoolUI" that the caller keeps (a meteor's danger marker) and hands back
  // with DespawnEffect; nullptr when there is no pool or template.
  virtual engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vector3 position,
                                          engine::Quaternion rotation) {
    (void)effect, (void)position, (void)rotation;
    return nullptr;
  }
  // Hands an effect back to "PoolUI" after `timeExist` seconds (at once for 0 or less).
  virtual void DespawnEffect(engine::GameObject* effect, float timeExist) {
    (void)effect, (void)timeExist;
  }

  // As ILevelController: the registration ends with `owner` and on a runtime reset.
  static ILevelFeedback* Instance();
  static void Register(ILevelFeedback* feedback, const engine::Object* owner);
  static void Unregister(ILevelFeedback* feedback);
};
