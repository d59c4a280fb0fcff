#pragma once
// The cannon: takes 20 zombies, 0.2 s apart, counting its ammunition on its status text; a full
// load fires at an aircraft that crosses above it in 1.5 s and blows up at the end of its path;
// 10 s after the shot the cannon takes zombies again.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "game/world/CollectMissionGeneral.h"

namespace engine {
class Animator;
class AnimatorController;
class GameObject;
class RichText;
}  // namespace engine

class CanonPoint : public CollectMissionGeneral {
 public:
  // The animator's id of the trigger "fire".
  static const int Fire;
  static constexpr float kEffectSeconds = 0.8f;  // muzzle flash and the aircraft's explosion

  // --- set with the scene ---
  engine::Animator* canonAnimation = nullptr;       // has the trigger "fire"
  engine::GameObject* airCraft = nullptr;           // hidden while no shot runs
  engine::GameObject* airCraftTargeting = nullptr;  // marker on the aircraft while fired at
  engine::RichText* tmpStatus = nullptr;            // over the cannon
  engine::Prefab canonFlash;
  engine::Prefab bodyExplosionBig;

  // The aircraft's path of the current shot (world positions) and its flight time.
  engine::Vector3 startPlanePos{0.0f}, midPlanePoint{0.0f}, endPos{0.0f};
  float fireTime = 0.0f;

  // The cannon's animator: "Idle" (default) and "Fire" (0.5 s, by the trigger "fire").
  static std::shared_ptr<const engine::AnimatorController> MakeAnimatorController();

  // The ammunition text for a load.
  [[nodiscard]] static std::string AmmoText(int32_t loaded, int32_t capacity);
  // Draws the path of a shot around the cannon's position: a in [0, 6], then b in [0, 1].
  void SetPositionValue();
  // The path for given draws, as offsets around `at`.
  static void PlanePath(engine::Vector3 at, int a, int b, engine::Vector3& start,
                        engine::Vector3& mid, engine::Vector3& end);
  // false: a muzzle flash at the point for 0.8 s; true: nothing.
  void ShowCanonFlash(bool isShow);

  void Start() override;

 protected:
  void InitValue() override;
  void PlayUpLoadingAnim() override;
  void PlayTransportingAnim() override;
  void ResetPosition() override;

 private:
  void PunchText();
  void FlyToEnd();
  engine::Routine BlownAirCraft();
};
