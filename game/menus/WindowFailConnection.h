#pragma once
// The "no connection" window that the advert buttons switch on. It closes itself after
// SHOW_SECONDS of real time (or at once through its button), so a player who has no network is
// told once and not left with a window to dismiss.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class WindowFailConnection : public engine::Behaviour {
 public:
  static constexpr float SHOW_SECONDS = 2.0f;
  static constexpr const char* NO_NETWORK_TEXT = "No internet connection.\nPlease try again later.";
  // The same window tells that no advert came, so a tap never does nothing visible.
  static constexpr const char* NO_ADS_TEXT = "No advert available right now.\nTry again later.";

  engine::Ref<engine::Text> txtMessage;  // set with the scene

  // Switches `window` on with `message` unless it is already shown (then nothing changes);
  // false when it was shown already or there is no window.
  [[nodiscard]] static bool Show(engine::GameObject* window, const char* message);
  // Asks for a rewarded advert with `where`; onReward runs when it pays. Without a network, or
  // with no advert to show, `window` tells the player why. True when a video was asked for.
  [[nodiscard]] static bool WatchAdsOrTell(engine::GameObject* window,
                                           std::function<void()> onReward,
                                           const std::string& where);
  // Switches the window's own object off.
  void DisableThisObject();

 protected:
  void OnEnable() override;

 private:
  engine::Routine CloseLaterIE();
};
