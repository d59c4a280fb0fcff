// One text frame from the server, as the socket client decodes it. A frame either decodes or
// gives a reason; a decoded event survives being encoded again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sockets/SocketIOPacket.h"
#include "fuzz/FuzzCheck.h"

using engine::EngineIOType;
using engine::SocketIOPacket;
using engine::SocketIOType;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto packet = SocketIOPacket::Parse(frame, &error);
  if (!packet) {
    FUZZ_CHECK(!error.empty());
    return 0;
  }
  if (packet->engineType == EngineIOType::Open) {
    FUZZ_CHECK(!packet->OpenSid().empty());
    FUZZ_CHECK(packet->OpenPingIntervalMs() > 0 && packet->OpenPingTimeoutMs() > 0);
    (void)packet->OpenMaxPayload();
  }
  if (packet->engineType != EngineIOType::Message) return 0;
  if (packet->type == SocketIOType::Event) {
    const std::string name = packet->EventName();
    const nlohmann::json args = packet->EventArgs();
    FUZZ_CHECK(!name.empty() || packet->data[0] == "");
    FUZZ_CHECK(args.is_array() && args.size() + 1 == packet->data.size());
    const auto again = SocketIOPacket::Parse(SocketIOPacket::EncodeEvent(name, args));
    FUZZ_CHECK(again && again->type == SocketIOType::Event);
    FUZZ_CHECK(again->data == packet->data);
  }
  return 0;
}
