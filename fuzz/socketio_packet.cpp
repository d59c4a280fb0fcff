// Engine.IO / Socket.IO frames as a server (or anyone on the path) may send them.
#include "engine/sockets/SocketIOPacket.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto packet = engine::SocketIOPacket::Parse(AsText(data, size), &error);
  if (packet && packet->engineType == engine::EngineIOType::Message) {
    static_cast<void>(packet->EventName());
    static_cast<void>(packet->EventArgs());
  }
  return 0;
}
