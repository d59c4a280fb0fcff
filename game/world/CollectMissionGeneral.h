#pragma once
// A mission point (escape truck, cannon): takes horde zombies that touch its "Collect Mission"
// collider one at a time, and with every full load goes away for a while. The kinds set their
// numbers and their look through the four virtual steps.
//
// One state: Ready -> Loading (uploadTime) -> Ready ... -> full: Away (transportingTime) ->
// Ready with an empty load. A point counts from zero each time it is enabled.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/ICollectMissionPoint.h"

namespace engine {
class GameObject;
}

class CollectMissionGeneral : public engine::Behaviour, public ICollectMissionPoint {
 public:
  enum class State { Ready, Loading, Away };

  // --- set with the scene ---
  engine::GameObject* indicator = nullptr;  // the guiding indicator, shown by the finder

  // --- set by the kind's InitValue ---
  int32_t maxCapacity = 0;        // the load that sends the point away
  float transportingTime = 0.0f;  // seconds away after a departure
  float uploadTime = 0.0f;        // seconds busy after taking one zombie

  [[nodiscard]] State state() const { return state_; }
  // Loading one zombie, or away (both hold while away).
  [[nodiscard]] bool isUpLoading() const { return state_ != State::Ready; }
  [[nodiscard]] bool isTransporting() const { return state_ == State::Away; }
  // Zombies loaded since the last departure.
  [[nodiscard]] int32_t zombieCapacity() const { return zombieCapacity_; }

  [[nodiscard]] bool IsBusy() const override { return state_ != State::Ready; }
  void ReceiveZombie() override;
  [[nodiscard]] bool GetTransportingStatus() const { return isTransporting(); }
  void ToggleIndicatorList(bool areYouTurnOn);
  [[nodiscard]] bool IsIndicatorShown() const;

  void OnEnable() override;

 protected:
  virtual void InitValue() {}
  virtual void PlayUpLoadingAnim() {}
  virtual void PlayTransportingAnim() {}
  virtual void ResetPosition() {}

 private:
  engine::Routine ReceiveZombieIE();
  void TakeWaitingZombie();

  State state_ = State::Ready;
  int32_t zombieCapacity_ = 0;
};
