#include "game/world/CollectMissionGeneral.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/NumberConfig.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/Tag.h"
#include "game/progress/LevelHandler.h"
#include "game/world/Zombie.h"

namespace {

void CountForMission(int16_t mission) {
  const LevelHandler* levels = LevelHandler::Instance();
  if (!levels || levels->GetActiveMissionID() != mission) return;
  if (ObserverListener* hub = ObserverListener::Instance()) hub->OnMissionExecute.Raise(mission, 1);
}

}  // namespace

void CollectMissionGeneral::OnEnable() {
  state_ = State::Ready;
  zombieCapacity_ = 0;
  InitValue();
}

void CollectMissionGeneral::ReceiveZombie() {
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(ReceiveZombieIE());
}

engine::Routine CollectMissionGeneral::ReceiveZombieIE() {
  // The state changes before the first wait, so a second zombie in the same step is refused.
  if (state_ != State::Ready) co_return;
  ++zombieCapacity_;
  CountForMission(IDMission::REALSE_ZOMBIE);  // every zombie taken in counts
  if (zombieCapacity_ < maxCapacity) {
    state_ = State::Loading;
    PlayUpLoadingAnim();
    co_await engine::WaitSeconds{uploadTime};
    state_ = State::Ready;
    TakeWaitingZombie();
    co_return;
  }
  state_ = State::Away;
  CountForMission(IDMission::BLOWN_PLANE);  // every full load counts once
  zombieCapacity_ = 0;
  PlayTransportingAnim();
  co_await engine::WaitSeconds{transportingTime};
  ResetPosition();
  state_ = State::Ready;
  TakeWaitingZombie();
}

// A horde zombie that touched the point while it was busy and still stands in it would never
// touch it again: the point takes it now that it is ready.
void CollectMissionGeneral::TakeWaitingZombie() {
  const engine::Collider* trigger = GetComponent<engine::Collider>();
  if (!trigger || !trigger->isActiveAndEnabled()) return;
  const engine::Bounds area = trigger->bounds();
  for (engine::Collider* c : engine::Physics::OverlapSphere(
           area.center, glm::length(area.extents), 1 << NumberConfig::CONSTANT_CREEP_LAYER,
           engine::QueryTriggerInteraction::Ignore)) {
    engine::GameObject* go = c->gameObject();
    if (!go->CompareTag(Tag::TAG_Flock) || !c->bounds().Intersects(area)) continue;
    Zombie* zombie = go->GetComponent<Zombie>();
    if (!zombie || zombie->didILaunched || zombie->GetHitPoint() <= 0) continue;
    zombie->SolveEscapeMission(gameObject());
    return;
  }
}

void CollectMissionGeneral::ToggleIndicatorList(bool areYouTurnOn) {
  if (indicator && indicator->activeSelf() != areYouTurnOn) indicator->SetActive(areYouTurnOn);
}

bool CollectMissionGeneral::IsIndicatorShown() const {
  return indicator && indicator->activeInHierarchy();
}
