/*
 * Turns one text frame into a checked SocketIOPacket, and builds outgoing event frames. Parse
 * reads the leading type digit, then hands an Open body to ParseOpen and a Message body to
 * ParseMessage; both get their JSON through ParseJson, so the depth limit holds for either. A
 * refusal at any step drops the half-filled packet and leaves only the reason text. The accessors
 * read the payload that these checks have already shaped. Encoding is separate: EncodeEvent runs a
 * temporary Encoder, while a kept Encoder reuses its buffer from call to call.
 */
#include "engine/sockets/SocketIOPacket.h"

#include <algorithm>
#include <array>
#include <cassert>

#include "engine/core/JsonText.h"

namespace engine {
namespace {

using Json = nlohmann::json;

std::optional<SocketIOPacket> Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return std::nullopt;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text is refused as invalid JSON, so a caller with an optional payload must test for its
// absence first.
std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  if (!JsonText::DepthWithin(text, SocketIOPacket::kMaxJsonDepth)) {
    if (error) *error = "JSON nested deeper than " + std::to_string(SocketIOPacket::kMaxJsonDepth);
    return std::nullopt;
  }
  // With exceptions off, bad input comes back as a discarded value, which has to be caught before
  // anyone uses it.
  Json value = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    if (error) *error = "invalid JSON payload";
    return std::nullopt;
  }
  return value;
}

bool ParseOpen(SocketIOPacket& p, std::string* error) {
  auto value = ParseJson(p.engineData, error);
  if (!value) return false;
  const Json& v = *value;
  // The contains test must come first: operator[] on a const object is undefined for a missing
  // key.
  auto positive = [&](const char* key) {
    return v.contains(key) && v[key].is_number_integer() && v[key].get<int64_t>() > 0;
  };
  if (!v.is_object() || !v.contains("sid") || !v["sid"].is_string() ||
      v["sid"].get<std::string>().empty()) {
    if (error) *error = "open packet without a sid";
    return false;
  }
  if (!positive("pingInterval") || !positive("pingTimeout")) {
    if (error) *error = "open packet without positive pingInterval and pingTimeout";
    return false;
  }
  if (v.contains("maxPayload") && !v["maxPayload"].is_number_integer()) {
    if (error) *error = "open packet with a non-numeric maxPayload";
    return false;
  }
  // `v` refers to the value moved here, so nothing may read it after this line.
  p.data = std::move(*value);
  return true;
}

// Walks `body` with the cursor `i`, each optional part moving it on. For the frame
// 42/chat,7["move",3] the body starts at 2: type Event, nsp "/chat", ackId 7, data ["move",3]. On
// failure `p` stays partly filled and must be discarded.
bool ParseMessage(std::string_view body, SocketIOPacket& p, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (body.empty()) return fail("empty Socket.IO packet");
  // This range matches the seven SocketIOType values, which keeps the cast below valid.
  if (body[0] < '0' || body[0] > '6')
    return fail(std::string("unknown Socket.IO packet type '") + body[0] + "'");
  p.type = static_cast<SocketIOType>(body[0] - '0');
  size_t i = 1;

  if (p.type == SocketIOType::BinaryEvent || p.type == SocketIOType::BinaryAck) {
    size_t start = i;
    while (i < body.size() && IsDigit(body[i])) ++i;
    // At most six digits pass, so stoi cannot overflow. "51-[...]" gives one attachment;
    // "50-[...]" gets through here and is refused by the next check.
    if (i == start || i >= body.size() || body[i] != '-' || i - start > 6)
      return fail("illegal attachment count");
    p.attachments = std::stoi(std::string(body.substr(start, i - start)));
    if (p.attachments < 1) return fail("illegal attachment count");
    ++i;
  }
  if (i < body.size() && body[i] == '/') {
    size_t comma = body.find(',', i);
    // Without a comma the namespace runs to the end: "1/chat" is a disconnect from "/chat" with no
    // payload.
    size_t end = comma == std::string_view::npos ? body.size() : comma;
    p.nsp = std::string(body.substr(i, end - i));
    i = comma == std::string_view::npos ? body.size() : comma + 1;
  }
  // No payload accepted below begins with a digit, so digits here can only be an ack id.
  if (i < body.size() && IsDigit(body[i])) {
    size_t start = i;
    while (i < body.size() && IsDigit(body[i])) ++i;
    // Fifteen digits always fit in int64_t, so stoll cannot throw out_of_range.
    if (i - start > 15) return fail("ack id too long");
    p.ackId = std::stoll(std::string(body.substr(start, i - start)));
  }
  // With nothing left, `data` stays null, which the switch accepts for Connect and Disconnect
  // alone.
  if (i < body.size()) {
    auto value = ParseJson(body.substr(i), error);
    if (!value) return false;
    p.data = std::move(*value);
  }

  const Json& d = p.data;
  switch (p.type) {
    case SocketIOType::Connect:
      if (!d.is_null() && !d.is_object()) return fail("connect payload is not an object");
      break;
    case SocketIOType::Disconnect:
      if (!d.is_null()) return fail("disconnect packet with a payload");
      break;
    case SocketIOType::ConnectError:
      if (!d.is_string() && !d.is_object())
        return fail("connect error payload is not a string or object");
      break;
    case SocketIOType::Event:
    case SocketIOType::BinaryEvent:
      // The order matters: d[0] may be read only once `d` is known to be a non-empty array.
      if (!d.is_array() || d.empty() || !d[0].is_string())
        return fail("event payload is not an array starting with a name");
      if (SocketIOPacket::IsReservedEventName(d[0].get<std::string>()))
        return fail("event uses the reserved name \"" + d[0].get<std::string>() + "\"");
      break;
    case SocketIOType::Ack:
    case SocketIOType::BinaryAck:
      if (!d.is_array()) return fail("ack payload is not an array");
      break;
  }
  return true;
}

}  // namespace

// The Open accessors are for Open packets only: value() throws when `data` is not an object, as
// with a packet that has no payload.
std::string SocketIOPacket::OpenSid() const { return data.value("sid", std::string()); }
int64_t SocketIOPacket::OpenPingIntervalMs() const {
  return data.value("pingInterval", int64_t{0});
}
int64_t SocketIOPacket::OpenPingTimeoutMs() const { return data.value("pingTimeout", int64_t{0}); }
int64_t SocketIOPacket::OpenMaxPayload() const { return data.value("maxPayload", int64_t{0}); }

std::string SocketIOPacket::EventName() const {
  return data.is_array() && !data.empty() && data[0].is_string() ? data[0].get<std::string>()
                                                                 : std::string();
}

// Skips element 0, the event name: ["move",3] gives [3]. An Ack's payload has no name, so read
// `data` directly there or its first argument is lost.
nlohmann::json SocketIOPacket::EventArgs() const {
  Json args = Json::array();
  if (data.is_array()) {
    for (size_t i = 1; i < data.size(); ++i) args.push_back(data[i]);
  }
  return args;
}

std::optional<SocketIOPacket> SocketIOPacket::Parse(std::string_view frame, std::string* error) {
  if (frame.empty()) return Fail(error, "empty frame");
  if (frame[0] < '0' || frame[0] > '6')
    return Fail(error, std::string("unknown Engine.IO packet type '") + frame[0] + "'");
  SocketIOPacket p;
  p.engineType = static_cast<EngineIOType>(frame[0] - '0');
  std::string_view body = frame.substr(1);
  switch (p.engineType) {
    case EngineIOType::Open:
      // Copied, so the packet does not depend on the caller's frame buffer; ParseOpen reads this
      // copy, so it must be set first.
      p.engineData = std::string(body);
      if (!ParseOpen(p, error)) return std::nullopt;
      break;
    case EngineIOType::Message:
      if (!ParseMessage(body, p, error)) return std::nullopt;
      break;
    // The body is kept unparsed, and `type` keeps its default of Event, so callers must check
    // engineType before looking at `type`.
    default:
      p.engineData = std::string(body);
      break;
  }
  return p;
}

// `text` must be declared before `serializer`: members are built in order, and the output adapter
// keeps a reference to the string.
struct SocketIOPacket::Encoder::State {
  std::string text;
  nlohmann::detail::serializer<Json> serializer{nlohmann::detail::output_adapter<char>(text), ' ',
                                                Json::error_handler_t::strict};
};

SocketIOPacket::Encoder::Encoder() : state(std::make_unique<State>()) {}
// Defined here because unique_ptr needs the complete State to delete it.
SocketIOPacket::Encoder::~Encoder() = default;

// Event("move", args, 1, 7) with the argument 3 builds 427["move",3]. If the writer throws midway
// the buffer holds a partial packet, which the next call's assign replaces.
const std::string& SocketIOPacket::Encoder::Event(std::string_view event, const Json* args,
                                                  size_t count, int64_t ackId) {
  std::string& text = state->text;
  text.assign("42");
  if (ackId >= 0) text += std::to_string(ackId);
  text += '[';
  // Plain names are written as they are; any other goes through the JSON writer for escaping.
  const bool plain = std::all_of(event.begin(), event.end(), [](char c) {
    return static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80 &&
           c != '"' && c != '\\';
  });
  if (plain) {
    text += '"';
    text.append(event);
    text += '"';
  } else {
    // Non-ASCII names also come this way, so invalid UTF-8 throws instead of going out; valid text
    // is written unescaped.
    state->serializer.dump(Json(std::string(event)), false, false, 0);
  }
  for (size_t i = 0; i < count; ++i) {
    text += ',';
    state->serializer.dump(args[i], false, false, 0);
  }
  text += ']';
  return text;
}

std::string SocketIOPacket::EncodeEvent(const std::string& event, const nlohmann::json& args) {
  return EncodeEvent(event, args, -1);
}

std::string SocketIOPacket::EncodeEvent(const std::string& event, const nlohmann::json& args,
                                        int64_t ackId) {
  assert(args.is_array() && "SocketIOPacket::EncodeEvent: args must be a JSON array of arguments");
  Encoder encoder;
  // Where assert is compiled out, get_ref still throws on a non-array.
  const auto& list = args.get_ref<const Json::array_t&>();
  // The result is copied out of the encoder's buffer before the local encoder is destroyed.
  return encoder.Event(event, list.data(), list.size(), ackId);
}

// The match is exact and case-sensitive: "connect" is reserved, "Connect" is not.
bool SocketIOPacket::IsReservedEventName(const std::string& name) {
  static const std::array<const char*, 6> reserved = {
      "connect", "connect_error", "disconnect", "disconnecting", "newListener", "removeListener"};
  for (const char* r : reserved) {
    if (name == r) return true;
  }
  return false;
}

}  // namespace engine
