/*
 * Gives messages their local timestamp and their way out through NetManager.
 */
#include "game/net/CSMessage.h"

#include <chrono>

#include "engine/device/Device.h"
#include "game/net/NetManager.h"

namespace DADav {

CSMessage::CSMessage() : clientTime(NowLocalMillis()) {}

void CSMessage::Send(bool isImportant) const {
  NetManager::Instance().Send(GetEvent(), *this, isImportant);
}

int64_t CSMessage::LocalTimeMillis(int64_t utcMillis, int utcOffsetMinutes) {
  // The cast makes the product 64-bit. An offset of 420 minutes adds 25,200,000 ms, and a negative
  // offset moves the time back.
  return utcMillis + static_cast<int64_t>(utcOffsetMinutes) * 60'000;
}

int64_t CSMessage::NowLocalMillis() {
  using namespace std::chrono;
  const int64_t utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  return LocalTimeMillis(utc, engine::Device::UtcOffsetMinutes());
}

}  // namespace DADav
