#pragma once
// Base of the server-to-client messages. The connection decodes each one into a fresh object
// of its class and runs OnData once. The client reads none of the four base fields.
// Concrete messages derive from SCMessageOf<Self> for the codec and the type name.
#include <cstdint>
#include <string>

#include "engine/core/Json.h"
#include "game/net/DictionaryUtils.h"
#include "game/net/IMessage.h"

namespace DADav {

class SCMessage : public IMessage {
 public:
  static constexpr int32_t SUCCESS = 0;
  static constexpr int32_t ERROR = 1;
  static constexpr const char* MESSAGE_SUCCESS = "Success";
  static constexpr const char* MESSAGE_ERROR = "Error";

  int32_t status = SUCCESS;
  std::string message;
  int64_t timeServer = 0;
  std::string localTimeString;

  // The effect of the message on the client.
  virtual void OnData() {}
  virtual std::string TypeName() const = 0;
  // Fills the fields from the wire object; throws DictionaryUtils::DecodeError when malformed.
  virtual void FromJson(const engine::Json& data) = 0;
  // "SCInitSession: Success".
  std::string ToString() const { return TypeName() + ": " + message; }

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    visit("status", self.status);
    visit("message", self.message);
    visit("timeServer", self.timeServer);
    visit("localTimeString", self.localTimeString);
  }
};

template <class T>
class SCMessageOf : public SCMessage {
 public:
  std::string TypeName() const override { return T::kTypeName; }
  void FromJson(const engine::Json& data) override {
    DictionaryUtils::Decode(static_cast<T&>(*this), data);
  }
};

}  // namespace DADav
