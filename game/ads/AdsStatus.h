#pragma once
// The outcome an ad log is updated with; the telemetry log sends the name.
#include <cstdint>

namespace TarvoSDK::Advertising {

enum class AdsStatus : int32_t { Open = 0, Fail = 1, Success = 2 };

// "Open", "Fail", "Success".
inline const char* AdsStatusName(AdsStatus status) {
  switch (status) {
    case AdsStatus::Open:
      return "Open";
    case AdsStatus::Fail:
      return "Fail";
    case AdsStatus::Success:
      return "Success";
  }
  return "Open";
}

}  // namespace TarvoSDK::Advertising
