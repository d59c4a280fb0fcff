/*
 * Ties wire names to message classes in both directions, with tables built once on first use. For
 * incoming server events it hands out factories that make an empty object, which the caller names
 * and decodes. For stored client messages, MakeStorable picks the class by type name and decodes
 * it in one step. StorableTypes and the comparisons in MakeStorable must name the same classes:
 * the first decides what may be queued, the second what can be read back.
 */
#include "game/net/MessageCatalogue.h"

#include <algorithm>

#include "game/net/CSAdLog.h"
#include "game/net/CSFCMReceivedLog.h"
#include "game/net/CSInAppLog.h"
#include "game/net/CSResourceLog.h"
#include "game/net/CSUpdateAdLog.h"
#include "game/net/SCAdLog.h"
#include "game/net/SCClientConfig.h"
#include "game/net/SCForceClose.h"
#include "game/net/SCForceUpdateVersion.h"
#include "game/net/SCInitSession.h"
#include "game/net/SCLoadGameLog.h"
#include "game/net/SCRemoteConfig.h"
#include "game/net/SCSessionModeLog.h"
#include "game/net/SCUpdateAdLog.h"

namespace DADav {

namespace {

template <class T>
MessageCatalogue::ServerFactory Server() {
  // The lambda holds no state, so the same factory can be called for the event name and again for
  // each arrival.
  return [] { return std::make_unique<T>(); };
}

// An exception from FromJson passes on to the caller, and the unique_ptr frees the half-filled
// object on the way.
template <class T>
std::unique_ptr<CSMessage> Decoded(const engine::Json& data) {
  auto message = std::make_unique<T>();
  message->FromJson(data);
  return message;
}

}  // namespace

const std::vector<MessageCatalogue::ServerFactory>& MessageCatalogue::ServerMessages() {
  static const std::vector<ServerFactory> factories = {
      Server<SCInitSession>(),  Server<SCClientConfig>(),         Server<SCRemoteConfig>(),
      Server<::SCForceClose>(), Server<::SCForceUpdateVersion>(), Server<SCAdLog>(),
      Server<SCUpdateAdLog>(),  Server<SCLoadGameLog>(),          Server<SCSessionModeLog>(),
  };
  return factories;
}

const std::vector<std::string>& MessageCatalogue::StorableTypes() {
  static const std::vector<std::string> types = {CSAdLog::kTypeName, CSInAppLog::kTypeName,
                                                 CSResourceLog::kTypeName, CSUpdateAdLog::kTypeName,
                                                 CSFCMReceivedLog::kTypeName};
  return types;
}

bool MessageCatalogue::IsStorable(const CSMessage& message) {
  const auto& types = StorableTypes();
  return std::find(types.begin(), types.end(), message.TypeName()) != types.end();
}

// A name added to StorableTypes but not here would be accepted for the queue and come back as
// nullptr.
std::unique_ptr<CSMessage> MessageCatalogue::MakeStorable(const std::string& typeName,
                                                          const engine::Json& data) {
  if (typeName == CSAdLog::kTypeName) return Decoded<CSAdLog>(data);
  if (typeName == CSInAppLog::kTypeName) return Decoded<CSInAppLog>(data);
  if (typeName == CSResourceLog::kTypeName) return Decoded<CSResourceLog>(data);
  if (typeName == CSUpdateAdLog::kTypeName) return Decoded<CSUpdateAdLog>(data);
  if (typeName == CSFCMReceivedLog::kTypeName) return Decoded<CSFCMReceivedLog>(data);
  return nullptr;
}

}  // namespace DADav
