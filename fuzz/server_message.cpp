// The data of every server message, decoded as the link does (first byte picks the message).
#include "engine/core/JsonText.h"
#include "fuzz/FuzzInput.h"
#include "game/net/MessageCatalogue.h"
#include "game/net/SCMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const auto& factories = DADav::MessageCatalogue::ServerMessages();
  const auto& factory = factories[data[0] % factories.size()];
  const engine::Json json = engine::JsonText::Parse(AsText(data + 1, size - 1), 64);
  if (json.is_discarded() || !json.is_object()) return 0;
  std::unique_ptr<DADav::SCMessage> message = factory();
  try {
    message->FromJson(json);
  } catch (const std::exception&) {
    return 0;  // refused, as the link refuses it
  }
  static_cast<void>(message->ToString());
  return 0;
}
