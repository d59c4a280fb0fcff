#pragma once
// Base of the client-to-server messages. A message takes its clientTime when it is built, and
// leaves the client only through Send. Concrete messages derive from CSMessageOf<Self>, which
// gives them the codec, the copy and the type name from their field list.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Json.h"
#include "game/net/DictionaryUtils.h"
#include "game/net/IMessage.h"

namespace DADav {

class CSMessage : public IMessage {
 public:
  // Local wall-clock time at construction, in whole milliseconds since 1970-01-01 00:00 of the
  // same local clock (not UTC: the zone offset travels in the connection's query).
  int64_t clientTime;

  CSMessage();

  // Hands the message to the connection under its event name. Only the message types that
  // the important-message file can hold may be sent as important.
  void Send(bool isImportant) const;

  // "CSLevelLog", ...: the class name, also the type tag in the important-message file.
  virtual std::string TypeName() const = 0;
  // The wire object: one member per field.
  virtual engine::Json ToJson() const = 0;
  // The object as it may appear in logs and records; secrets are masked here.
  virtual engine::Json ToLogJson() const { return ToJson(); }
  // Whether ToLogJson differs from ToJson (a message with secrets).
  virtual bool MasksInLogs() const { return false; }
  // Fills the fields from a wire object; throws DictionaryUtils::DecodeError when malformed.
  virtual void FromJson(const engine::Json& data) = 0;
  virtual std::unique_ptr<CSMessage> Clone() const = 0;

  // utcMillis shifted into the local clock.
  static int64_t LocalTimeMillis(int64_t utcMillis, int utcOffsetMinutes);
  // The current local time by the device's offset, as clientTime counts it.
  static int64_t NowLocalMillis();

  template <class Self, class V>
  static void Fields(Self& self, V&& visit) {
    visit("clientTime", self.clientTime);
  }
};

template <class T>
class CSMessageOf : public CSMessage {
 public:
  std::string TypeName() const override { return T::kTypeName; }
  engine::Json ToJson() const override { return DictionaryUtils::encode(Self()); }
  void FromJson(const engine::Json& data) override {
    DictionaryUtils::Decode(static_cast<T&>(*this), data);
  }
  std::unique_ptr<CSMessage> Clone() const override { return std::make_unique<T>(Self()); }

 private:
  const T& Self() const { return static_cast<const T&>(*this); }
};

}  // namespace DADav
