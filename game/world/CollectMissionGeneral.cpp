#include "game/world/CollectMissionGeneral.h"

#include "engine/core/GameObject.h"
#include "game/foundation/IDMission.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/LevelHandler.h"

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
    co_return;
  }
  state_ = State::Away;
  CountForMission(IDMission::BLOWN_PLANE);  // every full load counts once
  zombieCapacity_ = 0;
  PlayTransportingAnim();
  co_await engine::WaitSeconds{transportingTime};
  ResetPosition();
  state_ = State::Ready;
}

void CollectMissionGeneral::ToggleIndicatorList(bool areYouTurnOn) {
  if (indicator && indicator->activeSelf() != areYouTurnOn) indicator->SetActive(areYouTurnOn);
}

bool CollectMissionGeneral::IsIndicatorShown() const {
  return indicator && indicator->activeInHierarchy();
}
