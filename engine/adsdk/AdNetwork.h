#pragma once
// The stand-in ad mediation network: the operations an ad manager calls and the events it
// listens to. Nothing leaves the machine; what is available and how a shown advert ends is
// decided by AdNetwork::Control() (the scenario driver in headless runs, the advert overlay in
// the desktop build).
//
// Main thread only. Events are never raised inside the call that caused them: they are queued
// and raised at the start of a later frame (Input phase), as a real network calls back later.
// A runtime reset drops every queued event, every subscription and all network state, and puts
// the control back to its defaults.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/adsdk/AdNetworkControl.h"
#include "engine/adsdk/AdNetworkTypes.h"
#include "engine/core/Event.h"

namespace engine {

struct BannerState {
  bool loaded = false;
  bool visible = false;
  BannerSize size = BannerSize::Smart;
  BannerPosition position = BannerPosition::Top;
};

class AdNetwork {
 public:
  // The driving side: availability, the next advert's outcome, the advert on screen.
  static AdNetworkControl& Control();

  // Starts the network with the application's key (8 lower-case hexadecimal digits). Before
  // Init nothing is available and nothing shows. A second Init with another key is refused.
  static void Init(const std::string& appKey);
  static bool IsInitialized();
  static const std::string& AppKey();
  // Logs what the integration lacks (no Init, a malformed key) and returns true when nothing.
  static bool ValidateIntegration();

  // Interstitials must be loaded before they are ready; showing one uses the load up.
  static void LoadInterstitial();
  static bool IsInterstitialReady();
  // True when the advert went on screen; false when it is not ready or another advert is on
  // screen (the network shows one advert at a time; the call then changes nothing).
  static bool ShowInterstitial();

  // Rewarded videos are loaded by the network itself; availability is the control's setting.
  static bool IsRewardedVideoAvailable();
  static bool ShowRewardedVideo();
  // The kind of advert on screen, if any (from the show until its close).
  static std::optional<AdKind> AdvertOnScreen();

  // Shows the offerwall when it is available, else raises offerwallShowFailed.
  static void ShowOfferwall();
  static bool IsOfferwallAvailable();

  static void LoadBanner(BannerSize size, BannerPosition position);
  static void DisplayBanner();
  static void HideBanner();
  static void DestroyBanner();
  static const BannerState& Banner();

  // Forwarded from the application's pause and resume.
  static void OnApplicationPause(bool paused);
  static bool IsPaused();

  // Parameters the network passes on to the offerwall and to its own reward server.
  static void SetOfferwallCustomParams(const std::map<std::string, std::string>& params);
  static const std::map<std::string, std::string>& OfferwallCustomParams();
  static void SetServerParams(const std::map<std::string, std::string>& params);
  static void ClearServerParams();
  static const std::map<std::string, std::string>& ServerParams();
  // Client-side callbacks: the reward is reported to the app (true) or to the server only.
  static void SetClientSideCallbacks(bool enabled);
  static bool ClientSideCallbacks();

  // Events, raised on the main thread at the start of a frame. A rewarded video watched to the
  // end raises rewardedVideoRewarded before rewardedVideoClosed, in the same frame.
  static inline Event<> rewardedVideoOpened;
  static inline Event<> rewardedVideoClosed;
  static inline Event<const AdPlacement&> rewardedVideoRewarded;
  static inline Event<> interstitialOpened;
  static inline Event<> interstitialClosed;
  static inline Event<const AdError&> offerwallShowFailed;
  static inline Event<bool> offerwallAvailabilityChanged;

 private:
  friend class AdNetworkControl;
  static void EnsureHooked();
  static void Tick();
  static void Queue(std::function<void()> raise);
  static void Finish(AdKind kind, AdOutcome outcome);
  static void ResetState();
};

}  // namespace engine
