#pragma once
// Base of the culling lists: every refreshTime seconds of game time one pass over the list
// checks each object against a circle on the ground around the leader (tag "Rozidor").
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "game/culling/CheckItem.h"
#include "game/foundation/NumberConfig.h"

class GeneralLODListCheck : public engine::Behaviour {
 public:
  // Item1: shown (the state last applied, or inside the area when registered). Item2: the
  // object; an item whose object was destroyed is dropped by the next pass.
  using Item = CheckItem<bool, engine::Ref<engine::Transform>>;

  // --- set with the scene ---
  float refreshTime = 0.2f;  // seconds between passes
  // Squared radius of the area, in world units squared.
  float radiusToCheck = NumberConfig::CONSTANT_VISIBLE_RANGE;

  // The centre of the area: the leader, looked up when the component is created (and again by
  // a pass while there is none).
  engine::Ref<engine::Transform> middleOfArea;
  std::vector<Item> listToOptimize;

  // One pass over the list.
  virtual void CheckAllObject() {}
  // Applies a state to one object.
  virtual void ToggleChild(engine::Transform* transformParent, bool isTurnOn);

  // Inside when the squared ground distance to the centre is at most radiusToCheck; height is
  // ignored. Without a leader everything counts as inside, so nothing is culled.
  [[nodiscard]] bool CheckInsideCameraArea(engine::Vector3 position) const;

  void Awake() override;
  void Start() override;
  void OnEnable() override;

 protected:
  // The area's centre for a pass, or false when there is no leader.
  [[nodiscard]] bool AreaCentre(engine::Vector3& centre);
  [[nodiscard]] bool Inside(engine::Vector3 centre, engine::Vector3 p) const {
    const float dx = p.x - centre.x, dz = p.z - centre.z;
    return dx * dx + dz * dz <= radiusToCheck;
  }

 private:
  engine::Routine CheckArea(float waitTime);
  void StartChecks();
  bool started_ = false;
};
