#pragma once
// Builders of the leader and the horde, for the scene builders: they create the objects and
// components and set the references an editor would set. Art is procedural (coloured capsules).
//
// A level scene calls, in this order:
//   WorldPrefabs::ConfigureLayers();
//   GameObject* rozidor = WorldPrefabs::BuildRozidor(start, rotation);
//   GameObject* controller = ...;  // tagged "Gameplay Controller", carries the spawners
//   WorldPrefabs::BuildHorde(controller, rozidor->transform(), optimizeListener);
// The level controller then reads rozidor's TargetController and the controller's SpawnerZombie.
#include <memory>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class AnimatorController;
class GameObject;
class SteeringSettings;
class Transform;
}  // namespace engine

class SpawnerZombie;
class UpdateCheckListListener;

class WorldPrefabs {
 public:
  WorldPrefabs() = delete;

  // The leader's physics layer: he collides with humans, soldiers and the horde, not with the
  // zombies he throws.
  static constexpr int kRozidorLayer = 9;
  // Squared radius of the leader zone in the zombie template (a 4-unit circle).
  static constexpr float kLeaderZoneSqr = 16.0f;
  // Length of the leader's throw state: the launch follows a throw trigger this much later.
  static constexpr float kThrowStateLength = 0.3f;

  // The collision matrix of a level: thrown zombies (layer 12) pass through the horde (layer 10),
  // each other and the leader. Call once per level scene (a runtime reset restores the matrix).
  static void ConfigureLayers();

  // The horde's flock settings: arrive at the leader's steering point, separation, a little
  // cohesion and alignment, a little wander. The arrive target is the steering point.
  static std::shared_ptr<engine::SteeringSettings> MakeHordeSettings(
      engine::Transform* steeringPoint);

  // The leader's animator: "Run" (default, looping) and "Throw" (kThrowStateLength, carries
  // ShootFSM); trigger "isShooting" goes Run -> Throw, the end of Throw goes back to Run.
  static std::shared_ptr<const engine::AnimatorController> RozidorAnimatorController();
  // A zombie's animator: "Run", "Fly" (bool "isFlying"), "Dead" (bool "isDead"), "Blown"
  // (trigger "isBlown", back to Run after 0.75 s).
  static std::shared_ptr<const engine::AnimatorController> ZombieAnimatorController();

  // Rodiruz Oroz, tagged "Rozidor", at the given pose: body, capsule, TargetController with its
  // steering point, Shooting with five fire points, animator. Active when returned.
  static engine::GameObject* BuildRozidor(engine::Vector3 position,
                                          engine::Quaternion rotation = engine::Quaternion(1, 0, 0,
                                                                                           0));

  // The horde zombie template for the pool "FlockPool", steered by `settings`: tagged "Flock",
  // layer 10, body, capsule, steering agent, Zombie, Bullet (in that order: the zombie sees a
  // contact before the bullet can end the flight), animator, skin, trail and text anchor.
  static engine::Prefab MakeZombiePrefab(const std::shared_ptr<engine::SteeringSettings>& settings,
                                         const engine::Prefab& bloodFx = {},
                                         const engine::Prefab& impactFx = {});

  // Adds the horde to a level: the pool "FlockPool" preloaded with `preload` zombies, the flock's
  // neighbourhood, and the SpawnerZombie on `gameplayController` (which must carry the tag
  // "Gameplay Controller"). Returns the spawner.
  // `bloodFx` and `impactFx` are the zombies' effect templates (served by the pool "PoolUI").
  static SpawnerZombie* BuildHorde(engine::GameObject* gameplayController,
                                   engine::Transform* rozidor,
                                   UpdateCheckListListener* optimizeListener = nullptr,
                                   int preload = 300, const engine::Prefab& bloodFx = {},
                                   const engine::Prefab& impactFx = {});
};
