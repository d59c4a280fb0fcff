#pragma once
// Value types of the stand-in ad network: advert kinds, how a shown advert ends, and what its
// events carry.
#include <cstdint>
#include <string>

namespace engine {

enum class AdKind : int32_t { RewardedVideo = 0, Interstitial = 1 };

// How a shown advert ends: watched to its end (a rewarded video then grants its reward) or
// closed by the viewer before that.
enum class AdOutcome : int32_t { Watch = 0, CloseEarly = 1 };

// The reward a rewarded video grants, as its placement is set up on the network.
struct AdPlacement {
  std::string placementName = "DefaultRewardedVideo";
  std::string rewardName = "Virtual Item";
  int rewardAmount = 1;
};

struct AdError {
  int code = 0;
  std::string description;
};

enum class BannerSize : int32_t { Banner, Large, Rectangle, Smart };
enum class BannerPosition : int32_t { Top, Bottom };

const char* AdKindName(AdKind kind);

}  // namespace engine
