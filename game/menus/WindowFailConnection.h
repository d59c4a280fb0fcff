#pragma once
// The "no connection" window that the advert buttons switch on. It closes itself after
// SHOW_SECONDS of real time (or at once through its button), so a player who has no network is
// told once and not left with a window to dismiss.
#include "engine/core/Component.h"

class WindowFailConnection : public engine::Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 2.0f;
  // Switches the window's own object off.
  void DisableThisObject();

 protected:
  void OnEnable() override;

 private:
  engine::Routine CloseLaterIE();
};
