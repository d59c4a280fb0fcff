#pragma once
// The ad mediation manager over the ad network: starts the network, listens to its advert
// events, shows rewarded videos, interstitials, the offerwall and the banner, hands completions
// back to the game, sends the attribution events and writes one ad log per advert shown.
// A persistent singleton that lives for the whole run. Main thread only.
#include <array>
#include <functional>
#include <map>
#include <string>

#include "engine/adsdk/AdNetworkTypes.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/AdsStatus.h"
#include "game/ads/AdsType.h"
#include "game/ads/IAdLogSink.h"
#include "game/ads/ShowAdsResult.h"
#include "game/ads/TVSDK_PersistentSingleton.h"

namespace TarvoSDK::Advertising {

class IronSourceManager : public TarvoSDK::Singleton::TVSDK_PersistentSingleton<IronSourceManager> {
 public:
  static constexpr const char* TAG = "[IRON_SOURCE]";
  static constexpr const char* AppsflyerVideoAdsTrackKey = "VIDEO";
  static constexpr const char* AppsflyerFullscreenAdsTrackKey = "FULLSCREEN";
  static constexpr const char* KeyRemovedInterstitialAds =
      "iron_source_manager_removed_interstitial_ads";
  // Real seconds between a rewarded video's close and its completion.
  static constexpr float kRewardedCompletionDelay = 0.3f;

  // Settings of the component. New managers take these class-wide defaults, which the app may
  // replace at boot (before the manager exists) to use other network keys.
  static inline std::string defaultGameId = "-1";
  static inline std::string defaultIronSourceKeyAndroid = "b41d07fa";
  static inline std::string defaultIronSourceKeyIos = "3f7c0b91";
  std::string gameId = defaultGameId;
  std::string ironSourceKeyAndroid = defaultIronSourceKeyAndroid;  // also desktop builds
  std::string ironSourceKeyIos = defaultIronSourceKeyIos;

  using Callback = std::function<void()>;
  using ResultCallback = std::function<void(ShowAdsResult)>;  // may be empty

  // Wiring done once at boot; both survive runtime resets. The sink is not owned and must
  // outlive every advert; null (the default) drops ad logs.
  static void SetAdLogSink(IAdLogSink* sink);
  // The account code for the offerwall parameters; without a source the code is -1.
  static void SetAccountCodeSource(std::function<int()> source);

  void ShowRewardedAds(Callback onRewardedComplete, const ResultCallback& showAdsResult,
                       const std::string& where, int level, bool showRewardInstead);
  void ShowInterstitialAd(Callback onInterstitialClosed, const ResultCallback& showAdsResult,
                          const std::string& where, int level);
  void ShowOfferWall(const ResultCallback& result);
  bool IsRewardedVideoAvailable();
  bool IsInterstitialAdsAvailable();
  bool IsRemovedInterstitialAds() const;
  void SetRemoveInterstitialAds(bool flag);
  void ShowBanner();
  void HideBanner();

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // The start-up work; runs once, at Start or at the first request if that comes earlier (a
  // request in the frame that created the manager).
  void StartUp();
  void SubscribeInterstitialEvents();

  void OnRewardedVideoAdOpened();
  void OnRewardedVideoAdRewarded(const engine::AdPlacement& placement);
  void OnRewardedVideoAdClosed();
  void OnInterstitialAdOpened();
  void OnInterstitialAdClosed();
  void OnOfferwallShowFailed(const engine::AdError& error);
  void OnOfferwallAvailable(bool available);
  engine::Routine InvokeRewardedCompletionIE();

  static void SendOpenEvent(const std::string& kind);
  static void SendCompleteEvent(const std::string& kind);
  static void LogAds(AdsType type, const std::string& adId, const std::string& adSource,
                     const std::string& adName, const std::string& where, int level);
  static void UpdateLogAds(AdsStatus status);

  bool _isFinishVideo = false;
  bool _isShowingAds = false;
  bool _offerWallAvailable = false;
  std::map<std::string, std::string> _offerWallCustomParams;
  Callback _onRewardedComplete;
  Callback _onInterstitialClosed;

  bool started_ = false;
  std::array<engine::Connection, 2> interstitialEvents_;
  std::array<engine::Connection, 5> otherEvents_;

  static inline IAdLogSink* adLogSink_ = nullptr;
  static inline std::function<int()> accountCodeSource_;
};

}  // namespace TarvoSDK::Advertising
