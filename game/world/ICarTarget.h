#pragma once
// What a thrown zombie and a walking zombie ask of a car (the Car component implements it).
#include "engine/core/Math.h"

class ICarTarget {
 public:
  virtual ~ICarTarget() = default;
  // A thrown zombie hit the car at `hitPos` for `numberToDecrease` damage.
  virtual void DecreaseLives(engine::Vector3 hitPos, float numberToDecrease) = 0;
  // A police car hurts the zombies it runs over; a civilian car does not.
  virtual bool IsMadCar() const = 0;
};
