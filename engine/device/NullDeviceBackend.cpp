/*
 * Stores an advertising id and answers requests from it; with no id set, a request is counted but
 * returns false and its callback is dropped.
 */
#include "engine/device/NullDeviceBackend.h"

#include "engine/core/MainThread.h"

namespace engine {

void NullDeviceBackend::SetAdvertisingId(std::string id, bool trackingEnabled) {
  advertisingId_ = std::move(id);
  trackingEnabled_ = trackingEnabled;
}

bool NullDeviceBackend::RequestAdvertisingIdentifierAsync(AdvertisingIdCallback callback) {
  ++requests_;
  if (advertisingId_.empty()) return false;
  // The id and flag are copied here, so a later SetAdvertisingId does not alter a pending answer.
  if (callback)
    MainThread::Post([callback = std::move(callback), id = advertisingId_,
                      tracking = trackingEnabled_] { callback(id, tracking, ""); });
  return true;
}

}  // namespace engine
