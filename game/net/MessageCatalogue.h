#pragma once
// Every message class the link knows by name: the server messages it listens for, and the
// client messages that may wait in the important-message file.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "game/net/CSMessage.h"
#include "game/net/SCMessage.h"

namespace DADav {

class MessageCatalogue {
 public:
  using ServerFactory = std::function<std::unique_ptr<SCMessage>()>;

  // One factory per server message class, each making a fresh, default object.
  static const std::vector<ServerFactory>& ServerMessages();

  // "CSAdLog", "CSInAppLog", "CSResourceLog", "CSUpdateAdLog", "CSFCMReceivedLog".
  static const std::vector<std::string>& StorableTypes();
  static bool IsStorable(const CSMessage& message);
  // A storable message of `typeName` decoded from its wire object; nullptr for a type that is
  // not storable. Throws DictionaryUtils::DecodeError when `data` is malformed.
  static std::unique_ptr<CSMessage> MakeStorable(const std::string& typeName,
                                                 const engine::Json& data);
};

}  // namespace DADav
