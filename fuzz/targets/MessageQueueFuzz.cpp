// The important-message file as the link reads it at start. Bytes are either a queue or refused
// with a reason; a queue that was read is written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Debug.h"
#include "fuzz/FuzzCheck.h"
#include "game/net/NetManager.h"

using DADav::NetManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](engine::LogType, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  std::deque<std::unique_ptr<DADav::CSMessage>> queue;
  try {
    queue = NetManager::BytesToObject(bytes);
  } catch (const std::runtime_error&) {
    return 0;  // refused: the link sets the file aside
  }
  // What the link writes back it must be able to read (a throw here ends the run).
  const std::vector<uint8_t> written = NetManager::ObjectToBytes(queue);
  const auto again = NetManager::BytesToObject(written);
  FUZZ_CHECK(again.size() == queue.size());
  FUZZ_CHECK(NetManager::ObjectToBytes(again) == written);
  for (const auto& message : queue)
    (void)message->ToLogJson().dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  return 0;
}
