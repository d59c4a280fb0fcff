#pragma once
// The escape truck: takes 20 zombies, 0.1 s apart, filling the figures on its bed, then drives
// to its target point in 5 s and comes back, ready to load, 30 s after it left, counting the
// seconds down on its status text.
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/world/CollectMissionGeneral.h"

namespace engine {
class GameObject;
class RichText;
class Transform;
}  // namespace engine

class EscapePoint : public CollectMissionGeneral {
 public:
  static constexpr const char* kReadyText = "Zombie's\ntruck";

  // --- set with the scene ---
  engine::RichText* textStatus = nullptr;          // over the truck
  engine::Transform* escapeVehicle = nullptr;      // the truck
  engine::Transform* escapeTargetPoint = nullptr;  // where it drives to
  std::vector<engine::GameObject*> zombieList;     // figures on the bed, shown as it fills
  std::vector<engine::Transform*> textPosList;     // anchors of the floating texts
  engine::Vector3 escapeStartPoint{0.0f};          // the truck's parking place, at start

  void Start() override;

 protected:
  void InitValue() override;
  void PlayUpLoadingAnim() override;
  void PlayTransportingAnim() override;
  void ResetPosition() override;

 private:
  engine::Transform* RandomTextPosition();
  void ParkTruck();
  engine::Routine SetTextStatusIE();

  engine::RoutineId countdown_ = 0;
};
