#pragma once
// What a thrown zombie asks of a soldier (the Soldier component implements it).
class ISoldierTarget {
 public:
  virtual ~ISoldierTarget() = default;
  // Damage already truncated to an integer by the thrower.
  virtual void decreaseLives(int numberToDecrease) = 0;
};
