/*
 * Simulates an advert network whose state sits in one static object and whose results come back
 * later as events. Calls check that state, change it at once and queue a closure for the event.
 * Tick, run in the Input phase, first advances the advert on screen and then raises what is
 * queued. The control object decides availability and how a show ends, and reports the end through
 * Finish, which queues the closing events. Init must come before loading or showing, which are
 * refused until then.
 */
#include "engine/adsdk/AdNetwork.h"

#include <cassert>
#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr const char* kLogPrefix = "[AdNetwork] ";

struct NetworkState {
  bool initialized = false;
  std::string appKey;
  bool interstitialLoaded = false;
  BannerState banner;
  bool paused = false;
  std::map<std::string, std::string> offerwallParams;
  std::map<std::string, std::string> serverParams;
  bool clientSideCallbacks = true;
  std::vector<std::function<void()>> pending;  // events to raise at the next tick
};

NetworkState& State() {
  static NetworkState state;
  return state;
}

AdNetworkControl& ControlInstance() {
  static AdNetworkControl control;
  return control;
}

// isxdigit accepts both cases, so upper case is ruled out separately: "00ff00ff" passes,
// "00FF00FF" does not. The cast matters because the cctype functions are undefined for negative
// char values.
bool IsWellFormedKey(const std::string& key) {
  if (key.size() != 8) return false;
  for (char c : key)
    if (!std::isxdigit(static_cast<unsigned char>(c)) ||
        std::isupper(static_cast<unsigned char>(c)))
      return false;
  return true;
}

}  // namespace

const char* AdKindName(AdKind kind) {
  return kind == AdKind::RewardedVideo ? "rewarded video" : "interstitial";
}

// Registers the tick and the reset handler on first use, so no separate start-up call is needed.
// The flag lives outside NetworkState, so ResetState leaves it set and later calls do not register
// a second tick.
void AdNetwork::EnsureHooked() {
  static bool hooked = false;
  if (hooked) return;
  hooked = true;
  Runtime::Get().AddSystem(Phase::Input, [] { Tick(); });
  Runtime::Get().onReset.Subscribe(std::function<void()>([] { ResetState(); }));
}

AdNetworkControl& AdNetwork::Control() {
  EnsureHooked();
  return ControlInstance();
}

// Replacing the whole NetworkState also drops the pending queue. The events are static members
// outside it, so each has to be cleared by name; a new event needs its own line here.
void AdNetwork::ResetState() {
  State() = NetworkState{};
  ControlInstance().ResetToDefaults();
  rewardedVideoOpened.Clear();
  rewardedVideoClosed.Clear();
  rewardedVideoRewarded.Clear();
  interstitialOpened.Clear();
  interstitialClosed.Clear();
  offerwallShowFailed.Clear();
  offerwallAvailabilityChanged.Clear();
}

void AdNetwork::Tick() {
  AdNetworkControl& control = ControlInstance();
  // Advancing before the swap lets an advert that ends in this step have its closing events raised
  // in the same tick. Unscaled time keeps the advert running while game time is slowed or stopped.
  if (control.IsShowing()) control.Advance(Time::unscaledDeltaTime);
  // Handlers may queue more (a new show); those wait for the next frame.
  std::vector<std::function<void()>> batch;
  // The swap leaves pending empty, so a handler that calls Queue cannot reallocate the vector
  // being looped over.
  batch.swap(State().pending);
  for (auto& raise : batch) raise();
}

void AdNetwork::Queue(std::function<void()> raise) { State().pending.push_back(std::move(raise)); }

void AdNetwork::Init(const std::string& appKey) {
  EnsureHooked();
  NetworkState& s = State();
  // Returns before anything is stored, so a later Init with a real key still works.
  if (appKey.empty()) {
    Debug::LogError(std::string(kLogPrefix) +
                    "Init with an empty application key: is the key "
                    "setting filled in?");
    return;
  }
  // A repeat with the same key is silent, with another key it warns; neither queues the
  // availability event again.
  if (s.initialized) {
    if (appKey != s.appKey)
      Debug::LogWarning(std::string(kLogPrefix) + "Already initialised with key " + s.appKey +
                        "; Init with " + appKey + " ignored");
    return;
  }
  s.initialized = true;
  s.appKey = appKey;
  Debug::Log(std::string(kLogPrefix) + "Initialised with key " + appKey);
  // Read now and captured by value, so the event reports the state at Init. A change made before
  // the next tick queues its own event behind this one, and listeners end on the latest value.
  bool offerwall = ControlInstance().OfferwallAvailable();
  Queue([offerwall] { offerwallAvailabilityChanged.Raise(offerwall); });
}

bool AdNetwork::IsInitialized() { return State().initialized; }
const std::string& AdNetwork::AppKey() { return State().appKey; }

bool AdNetwork::ValidateIntegration() {
  EnsureHooked();
  const NetworkState& s = State();
  bool ok = true;
  if (!s.initialized) {
    Debug::LogWarning(std::string(kLogPrefix) + "Integration: Init has not been called");
    ok = false;
  } else if (!IsWellFormedKey(s.appKey)) {
    // Init accepts a malformed key; the format is checked only here and does not stop adverts from
    // showing.
    Debug::LogWarning(std::string(kLogPrefix) + "Integration: application key \"" + s.appKey +
                      "\" is not 8 lower-case hexadecimal digits");
    ok = false;
  }
  if (ok) Debug::Log(std::string(kLogPrefix) + "Integration: valid");
  return ok;
}

void AdNetwork::LoadInterstitial() {
  EnsureHooked();
  if (!State().initialized) {
    Debug::LogWarning(std::string(kLogPrefix) + "LoadInterstitial before Init: nothing loaded");
    return;
  }
  State().interstitialLoaded = true;
}

// The load and the control's availability are separate: making interstitials unavailable hides a
// loaded one without using it up, and it is ready again once they are available.
bool AdNetwork::IsInterstitialReady() {
  EnsureHooked();
  return State().initialized && State().interstitialLoaded &&
         ControlInstance().Available(AdKind::Interstitial);
}

bool AdNetwork::ShowInterstitial() {
  EnsureHooked();
  AdNetworkControl& control = ControlInstance();
  if (control.IsShowing()) {
    Debug::LogWarning(std::string(kLogPrefix) + "Interstitial not shown: an advert is on screen");
    return false;
  }
  if (!IsInterstitialReady()) {
    Debug::LogWarning(std::string(kLogPrefix) + "Interstitial not shown: none is ready");
    return false;
  }
  // Spent only after both checks pass, so a refused show keeps the load. The next show needs
  // another LoadInterstitial.
  State().interstitialLoaded = false;
  control.Begin(AdKind::Interstitial);
  // Begin has already put the advert on screen, so AdvertOnScreen reports it before listeners hear
  // that it opened.
  Queue([] { interstitialOpened.Raise(); });
  return true;
}

bool AdNetwork::IsRewardedVideoAvailable() {
  EnsureHooked();
  return State().initialized && ControlInstance().Available(AdKind::RewardedVideo);
}

bool AdNetwork::ShowRewardedVideo() {
  EnsureHooked();
  AdNetworkControl& control = ControlInstance();
  if (control.IsShowing()) {
    Debug::LogWarning(std::string(kLogPrefix) + "Rewarded video not shown: an advert is on screen");
    return false;
  }
  if (!IsRewardedVideoAvailable()) {
    Debug::LogWarning(std::string(kLogPrefix) + "Rewarded video not shown: none is available");
    return false;
  }
  control.Begin(AdKind::RewardedVideo);
  Queue([] { rewardedVideoOpened.Raise(); });
  return true;
}

std::optional<AdKind> AdNetwork::AdvertOnScreen() { return ControlInstance().ShowingKind(); }

void AdNetwork::Finish(AdKind kind, AdOutcome outcome) {
  if (kind == AdKind::RewardedVideo) {
    // The queue is first in, first out, so queuing the reward ahead of the close fixes the order
    // listeners see. An advert closed early queues only the close.
    if (outcome == AdOutcome::Watch) Queue([] { rewardedVideoRewarded.Raise(AdPlacement{}); });
    Queue([] { rewardedVideoClosed.Raise(); });
  } else {
    Queue([] { interstitialClosed.Raise(); });
  }
}

void AdNetwork::ShowOfferwall() {
  EnsureHooked();
  if (!IsOfferwallAvailable()) {
    Queue([] { offerwallShowFailed.Raise(AdError{509, "Offerwall is not available"}); });
    return;
  }
  Debug::Log(std::string(kLogPrefix) + "Offerwall shown");
}

bool AdNetwork::IsOfferwallAvailable() {
  return State().initialized && ControlInstance().OfferwallAvailable();
}

void AdNetwork::LoadBanner(BannerSize size, BannerPosition position) {
  EnsureHooked();
  if (!State().initialized) {
    Debug::LogWarning(std::string(kLogPrefix) + "LoadBanner before Init: nothing loaded");
    return;
  }
  // Leaves visible as it was, so loading again while a banner is shown changes its size and
  // position without hiding it.
  BannerState& b = State().banner;
  b.loaded = true;
  b.size = size;
  b.position = position;
}

void AdNetwork::DisplayBanner() {
  EnsureHooked();
  if (!State().banner.loaded) {
    Debug::LogWarning(std::string(kLogPrefix) + "DisplayBanner without a loaded banner");
    return;
  }
  State().banner.visible = true;
}

void AdNetwork::HideBanner() { State().banner.visible = false; }
// Unlike HideBanner this also drops the load, so DisplayBanner is refused until LoadBanner is
// called again.
void AdNetwork::DestroyBanner() { State().banner = BannerState{}; }
// The reference is to live state: later calls and a reset show through it, so copy it to keep a
// snapshot.
const BannerState& AdNetwork::Banner() { return State().banner; }

void AdNetwork::OnApplicationPause(bool paused) { State().paused = paused; }
bool AdNetwork::IsPaused() { return State().paused; }

// Replaces the whole map; keys from an earlier call are not merged in.
void AdNetwork::SetOfferwallCustomParams(const std::map<std::string, std::string>& params) {
  State().offerwallParams = params;
}
const std::map<std::string, std::string>& AdNetwork::OfferwallCustomParams() {
  return State().offerwallParams;
}
void AdNetwork::SetServerParams(const std::map<std::string, std::string>& params) {
  State().serverParams = params;
}
void AdNetwork::ClearServerParams() { State().serverParams.clear(); }
const std::map<std::string, std::string>& AdNetwork::ServerParams() { return State().serverParams; }
void AdNetwork::SetClientSideCallbacks(bool enabled) { State().clientSideCallbacks = enabled; }
bool AdNetwork::ClientSideCallbacks() { return State().clientSideCallbacks; }

}  // namespace engine
