/*
 * Starts a rewarded ad or, when that fails, opens a message window that closes itself after a set
 * time.
 */
#include "game/menus/WindowFailConnection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchAds.h"

bool WindowFailConnection::Show(engine::GameObject* window, const char* message) {
  // A window already on screen keeps its current message, and the caller gets false.
  if (!window || window->activeInHierarchy()) return false;
  if (auto* w = window->GetComponent<WindowFailConnection>(); w && w->txtMessage)
    w->txtMessage->text = message;
  window->SetActive(true);
  return true;
}

bool WindowFailConnection::WatchAdsOrTell(engine::GameObject* window,
                                          std::function<void()> onReward,
                                          const std::string& where) {
  if (!WatchAds::IsNetReachable()) {
    (void)Show(window, NO_NETWORK_TEXT);
    return false;
  }
  WatchAds* ads = WatchAds::Instance();
  if (!ads) return false;  // the game is quitting
  // The callback is moved into this call, so nothing after it may use onReward.
  if (ads->WatchAdsFunction(std::move(onReward), where)) return true;
  (void)Show(window, NO_ADS_TEXT);
  return false;
}

// ScreenShortcuts::ConfirmOrder lists this name as its first label, so the two must stay in step.
void WindowFailConnection::DisableThisObject() { gameObject()->SetActive(false); }

void WindowFailConnection::OnEnable() { StartRoutine(CloseLaterIE()); }

engine::Routine WindowFailConnection::CloseLaterIE() {
  // Counts real seconds, so held game time does not keep the window open.
  co_await engine::WaitRealSeconds{SHOW_SECONDS};
  DisableThisObject();
}
