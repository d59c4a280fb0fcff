#pragma once
// Reports one object coming on screen and leaving it, through callbacks set with the scene.
// The screen counts with a margin: half a screen width beyond each side, a quarter of its
// height above and below; depth is not tested.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"

class ObjectAreaCheck : public engine::Behaviour {
 public:
  // --- set with the scene ---
  float refreshTime = 0.2f;   // seconds between checks
  engine::Event<> visible;    // the object came on screen
  engine::Event<> invisible;  // the object left the screen

  // After each report the opposite of the state reported: true means the next change to report
  // is "on screen".
  bool isInsideCamera = false;

  // The object's position in the main camera (tag "MainCamera") against the screen with its
  // margins. False without a main camera.
  [[nodiscard]] bool CheckInSideCameraArea() const;

  void OnEnable() override;

 private:
  engine::Routine CheckArea(float waitTime);
  void CheckOnce();
};
