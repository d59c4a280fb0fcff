#pragma once
// One text frame of an Engine.IO v4 connection, with the Socket.IO v5 packet it carries:
// decoding (strict: anything malformed is an error, never an exception) and encoding.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Engine.IO packet types: the first character of a frame.
enum class EngineIOType : int32_t { Open = 0, Close, Ping, Pong, Message, Upgrade, Noop };
// Socket.IO packet types: the character after the Engine.IO "4".
enum class SocketIOType : int32_t {
  Connect = 0,
  Disconnect,
  Event,
  Ack,
  ConnectError,
  BinaryEvent,
  BinaryAck
};

class SocketIOPacket {
 public:
  EngineIOType engineType = EngineIOType::Noop;
  // The frame after its Engine.IO type character (for Open, the handshake JSON text).
  std::string engineData;

  // The rest is set only for Message frames (engineType == Message).
  SocketIOType type = SocketIOType::Event;
  std::string nsp = "/";
  std::optional<int64_t> ackId;
  int32_t attachments = 0;  // binary packets only
  // The packet's JSON payload; null when the packet has none. For Open, the handshake object.
  // Checked on decoding: an Event's payload is a non-empty array whose first element is a
  // non-reserved event name; a Connect's is absent or an object; a Disconnect has none.
  nlohmann::json data;

  // Handshake values of an Open frame (validated on decoding: sid text, positive intervals).
  std::string OpenSid() const;
  int64_t OpenPingIntervalMs() const;
  int64_t OpenPingTimeoutMs() const;
  int64_t OpenMaxPayload() const;  // 0 when the server sent none

  // For an Event: the name (data[0]) and the arguments after it, as a JSON array.
  std::string EventName() const;
  nlohmann::json EventArgs() const;

  // Decodes one text frame. On malformed input returns nullopt and sets `error` (when given)
  // to a short reason. Never throws.
  static std::optional<SocketIOPacket> Parse(std::string_view frame, std::string* error = nullptr);

  // "42[name,args...]" for the default namespace. `args` must be a JSON array. Throws
  // nlohmann::json::exception when a string in `args` is not valid UTF-8.
  static std::string EncodeEvent(const std::string& event, const nlohmann::json& args);
  // "42<ackId>[name,args...]": the same event asking the peer for an acknowledgement.
  static std::string EncodeEvent(const std::string& event, const nlohmann::json& args,
                                 int64_t ackId);

  // Writes event packets into one reused buffer: no allocation per packet once it has grown.
  class Encoder {
   public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    // "42[<ackId>][name,args...]" (no ack id when `ackId` < 0) for `count` arguments at
    // `args`; valid until the next call. Throws nlohmann::json::exception when a string is not
    // valid UTF-8.
    const std::string& Event(std::string_view event, const nlohmann::json* args, size_t count,
                             int64_t ackId = -1);

   private:
    struct State;
    std::unique_ptr<State> state;
  };

  // Names the Socket.IO protocol keeps for itself; a peer closes the link on an event so named.
  static bool IsReservedEventName(const std::string& name);

  // Deepest JSON nesting accepted in a payload; deeper input is refused before parsing, so a
  // hostile frame cannot exhaust the stack of code that walks the value later.
  static constexpr int kMaxJsonDepth = 64;
};

}  // namespace engine
