/*
 * Shows a message window that switches itself off after a delay, and opens it with the reason when
 * an advert request is refused.
 */
#include "game/menus/WindowFailConnection.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ads/WatchAds.h"

bool WindowFailConnection::Show(engine::GameObject* window, const char* message) {
  if (!window || window->activeInHierarchy()) return false;
  if (auto* w = window->GetComponent<WindowFailConnection>(); w && w->txtMessage)
    w->txtMessage->text = message;
  // The text is set first because switching on runs OnEnable, which starts the closing timer.
  window->SetActive(true);
  return true;
}

bool WindowFailConnection::WatchAdsOrTell(engine::GameObject* window,
                                          std::function<void()> onReward,
                                          const std::string& where) {
  // The callback keeps the bare window pointer, so the window must outlive the request.
  return WatchAds::WatchAdsOrRefuse(std::move(onReward), where, [window](WatchAds::Refusal why) {
    (void)Show(window, why == WatchAds::Refusal::NoNetwork ? NO_NETWORK_TEXT : NO_ADS_TEXT);
  });
}

void WindowFailConnection::DisableThisObject() { gameObject()->SetActive(false); }

void WindowFailConnection::OnEnable() { StartRoutine(CloseLaterIE()); }

engine::Routine WindowFailConnection::CloseLaterIE() {
  co_await engine::WaitRealSeconds{SHOW_SECONDS};
  DisableThisObject();
}
