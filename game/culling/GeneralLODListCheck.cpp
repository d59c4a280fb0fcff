/*
 * Drives the timed passes of a culling list and tests positions against the leader's area. Start
 * launches the routine, which calls the virtual CheckAllObject after each wait; the base versions
 * of that pass and of ToggleChild do nothing.
 */
#include "game/culling/GeneralLODListCheck.h"

#include "engine/core/GameObject.h"
#include "game/foundation/Tag.h"

namespace {
engine::Transform* FindLeader() {
  engine::GameObject* leader = engine::GameObject::FindWithTag(Tag::TAG_Rozidor);
  return leader ? leader->transform() : nullptr;
}
}  // namespace

void GeneralLODListCheck::ToggleChild(engine::Transform*, bool) {}

void GeneralLODListCheck::Awake() {
  // A centre that was assigned beforehand is kept.
  if (!middleOfArea) middleOfArea = FindLeader();
}

void GeneralLODListCheck::Start() {
  started_ = true;
  StartChecks();
}

// `started_` keeps an enable that comes before Start from launching a second loop beside Start's.
void GeneralLODListCheck::OnEnable() {
  // Deactivating the object stops its routines; the passes go on once it is back.
  if (started_) StartChecks();
}

// The period is copied here, so a later change to refreshTime waits for the next start of the
// routine.
void GeneralLODListCheck::StartChecks() { StartRoutine(CheckArea(refreshTime)); }

engine::Routine GeneralLODListCheck::CheckArea(float waitTime) {
  while (true) {
    if (waitTime > 0.0f)
      co_await engine::WaitSeconds{waitTime};
    else
      co_await engine::NextFrame{};  // a zero period must not spin inside one frame
    CheckAllObject();
  }
}

bool GeneralLODListCheck::AreaCentre(engine::Vector3& centre) {
  // The reference reads null once the leader is destroyed, so a new one is picked up here.
  if (!middleOfArea) middleOfArea = FindLeader();
  if (!middleOfArea) return false;
  centre = middleOfArea->position();
  return true;
}

bool GeneralLODListCheck::CheckInsideCameraArea(engine::Vector3 position) const {
  if (!middleOfArea) return true;
  return Inside(middleOfArea->position(), position);
}
