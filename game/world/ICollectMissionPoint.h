#pragma once
// What a zombie asks of a mission point (escape truck, cannon) that it touches; the mission
// points' base CollectMissionGeneral implements it.
class ICollectMissionPoint {
 public:
  virtual ~ICollectMissionPoint() = default;
  // Loading a zombie or away: a zombie that touches the point now stays in the horde.
  virtual bool IsBusy() const = 0;
  // Takes one zombie in; the zombie has already left the horde.
  virtual void ReceiveZombie() = 0;
};
