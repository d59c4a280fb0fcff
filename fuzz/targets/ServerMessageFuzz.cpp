// A server message, from the text frame on: the frame is decoded as the socket client does,
// an event that names a server message is decoded into that message as the link does, and the
// message takes effect. What it stores must read back as what it holds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Debug.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/device/Device.h"
#include "engine/sockets/SocketIOPacket.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/FuzzCheck.h"
#include "game/net/DictionaryUtils.h"
#include "game/net/MessageCatalogue.h"
#include "game/net/NetReset.h"
#include "game/net/RemoteConfigManager.h"

using DADav::DictionaryUtils;
using DADav::MessageCatalogue;
using DADav::RemoteConfigManager;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](engine::LogType, const std::string&) {});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view frame(reinterpret_cast<const char*>(data), size);
  const auto packet = engine::SocketIOPacket::Parse(frame);
  if (!packet || packet->engineType != engine::EngineIOType::Message ||
      packet->type != engine::SocketIOType::Event || packet->nsp != "/")
    return 0;
  const std::string event = packet->EventName();
  const engine::Json args = packet->EventArgs();

  engine::Runtime::Get().Reset();  // a fresh run: the link's caches and switches start over
  DADav::NetReset::Hook();
  engine::PlayerPrefs::DeleteAll();
  engine::Device::SetBackend(nullptr);

  for (const MessageCatalogue::ServerFactory& factory : MessageCatalogue::ServerMessages()) {
    if (factory()->GetEvent() != event) continue;
    if (args.empty() || !args[0].is_object()) return 0;  // refused before decoding
    std::unique_ptr<DADav::SCMessage> message = factory();
    try {
      message->FromJson(args[0]);
    } catch (const DictionaryUtils::DecodeError&) {
      return 0;
    }
    (void)message->ToString();
    message->OnData();
  }

  // The remote configuration as stored is what a later run starts from.
  const engine::Json held = DictionaryUtils::encode(RemoteConfigManager::Config());
  RemoteConfigManager::Reset();
  FUZZ_CHECK(DictionaryUtils::encode(RemoteConfigManager::Config()) == held);
  return 0;
}
