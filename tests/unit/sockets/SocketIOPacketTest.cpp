// The frame parser on a table of good and bad frames; no network.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sockets/SocketIOPacket.h"

using engine::EngineIOType;
using engine::SocketIOPacket;
using engine::SocketIOType;
using nlohmann::json;

namespace {

// One table row. Rows are filled by position, so the order of the fields is part of the table's
// format.
struct Good {
  std::string frame;
  EngineIOType engine;
  SocketIOType type;  // checked for Message frames only
  std::string nsp;
  // A frame's id is the digits between its type (and namespace) and the JSON: "427[...]" carries
  // 7.
  int64_t ackId;  // -1: none
  // nullptr becomes JSON null, which a Message frame without payload must also yield.
  json data;
};

// Frames are read from the left. "42/admin,12["x"]" is Engine.IO type 4, Socket.IO type 2,
// namespace "/admin" up to the comma, ack id 12, then the JSON. In "451-[...]" the 1 before the
// dash is the attachment count, which no column checks.
TEST(SocketIOPacketTest, DecodesWellFormedFrames) {
  const std::vector<Good> cases = {
      {"2", EngineIOType::Ping, {}, "/", -1, nullptr},
      {"2probe", EngineIOType::Ping, {}, "/", -1, nullptr},
      {"3", EngineIOType::Pong, {}, "/", -1, nullptr},
      {"1", EngineIOType::Close, {}, "/", -1, nullptr},
      {"6", EngineIOType::Noop, {}, "/", -1, nullptr},
      {"40", EngineIOType::Message, SocketIOType::Connect, "/", -1, nullptr},
      {R"(40{"sid":"pcoVgplPZn1FDqXxAAAA"})",
       EngineIOType::Message,
       SocketIOType::Connect,
       "/",
       -1,
       {{"sid", "pcoVgplPZn1FDqXxAAAA"}}},
      {"41", EngineIOType::Message, SocketIOType::Disconnect, "/", -1, nullptr},
      {R"(42["welcome",{"hello":"client","n":1}])", EngineIOType::Message, SocketIOType::Event, "/",
       -1, json::array({"welcome", {{"hello", "client"}, {"n", 1}}})},
      {R"(42["a"])", EngineIOType::Message, SocketIOType::Event, "/", -1, json::array({"a"})},
      {R"(427["withAck",{"q":1}])", EngineIOType::Message, SocketIOType::Event, "/", 7,
       json::array({"withAck", {{"q", 1}}})},
      {R"(437[{"ok":true}])", EngineIOType::Message, SocketIOType::Ack, "/", 7,
       json::array({{{"ok", true}}})},
      {R"(42/admin,["x"])", EngineIOType::Message, SocketIOType::Event, "/admin", -1,
       json::array({"x"})},
      {R"(42/admin,12["x"])", EngineIOType::Message, SocketIOType::Event, "/admin", 12,
       json::array({"x"})},
      {"41/admin,", EngineIOType::Message, SocketIOType::Disconnect, "/admin", -1, nullptr},
      {R"(44{"message":"not authorized"})",
       EngineIOType::Message,
       SocketIOType::ConnectError,
       "/",
       -1,
       {{"message", "not authorized"}}},
      {R"(44"refused")", EngineIOType::Message, SocketIOType::ConnectError, "/", -1, "refused"},
      {R"(451-["bin",{"_placeholder":true,"num":0}])", EngineIOType::Message,
       SocketIOType::BinaryEvent, "/", -1,
       json::array({"bin", {{"_placeholder", true}, {"num", 0}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    std::string error;
    auto p = SocketIOPacket::Parse(c.frame, &error);
    // ASSERT ends the test here, because the lines below dereference p.
    ASSERT_TRUE(p.has_value()) << error;
    EXPECT_EQ(p->engineType, c.engine);
    // For other engine types the remaining columns are only filler, so the "probe" text after the
    // 2 goes unchecked too.
    if (c.engine != EngineIOType::Message) continue;
    EXPECT_EQ(p->type, c.type);
    EXPECT_EQ(p->nsp, c.nsp);
    // Folds an absent id into the table's -1.
    EXPECT_EQ(p->ackId.value_or(-1), c.ackId);
    EXPECT_EQ(p->data, c.data);
  }
}

// Type 0 is followed directly by a JSON object, whose fields are read back through the Open
// accessors.
TEST(SocketIOPacketTest, DecodesTheOpenHandshake) {
  auto p = SocketIOPacket::Parse(
      R"(0{"sid":"PEiHg3xj-cNH0XsIAAAA","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->engineType, EngineIOType::Open);
  EXPECT_EQ(p->OpenSid(), "PEiHg3xj-cNH0XsIAAAA");
  EXPECT_EQ(p->OpenPingIntervalMs(), 25000);
  EXPECT_EQ(p->OpenPingTimeoutMs(), 20000);
  EXPECT_EQ(p->OpenMaxPayload(), 1000000);
}

// The first array element becomes the name and the rest form a new array, so one name and two
// further elements give two arguments.
TEST(SocketIOPacketTest, EventNameAndArgumentsSplit) {
  auto p = SocketIOPacket::Parse(R"(42["sc_init_session",{"code":57},2])");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->EventName(), "sc_init_session");
  // The double braces matter: {{"code", 57}} is an object, while {"code", 57} alone would be a
  // two-element array.
  EXPECT_EQ(p->EventArgs(), json::array({{{"code", 57}}, 2}));
}

// A refusal has two halves: no packet, and a non-empty reason. The ack id in the long numeric row
// has 16 digits.
TEST(SocketIOPacketTest, RefusesMalformedFrames) {
  const std::vector<std::string> bad = {
      "",  // empty frame
      "7",
      "9",
      "x",
      "{}",  // unknown Engine.IO type
      "0",
      "0{}",
      "0[]",
      "0 not json",       // open without a handshake
      R"(0{"sid":"a"})",  // open without intervals
      R"(0{"sid":"a","pingInterval":0,"pingTimeout":1})",
      R"(0{"sid":"a","pingInterval":"25000","pingTimeout":20000})",
      "4",  // message without a Socket.IO packet
      "47",
      "48",
      "4x",  // unknown Socket.IO type
      "42",
      "42[",
      "42[invalid",
      R"(42["ok")",  // no or truncated JSON
      R"(42{"a":1})",
      "42[]",
      "42[1,2]",
      R"(42[null])",  // event not an array starting with a name
      R"(42["disconnect"])",
      R"(42["connect",{}])",  // reserved names
      "40[1]",
      R"(40"sid")",  // connect payload not an object
      "41{}",        // disconnect with payload
      "4412",        // connect error payload a number
      "43",
      R"(43{"a":1})",  // ack payload not an array
      R"(45-["b"])",
      R"(450-["b"])",
      R"(45x-["b"])",
      R"(451["b"])",                // bad attachment counts
      "421234567890123456[\"a\"]",  // ack id beyond any sane size
      "42[\"a\"]garbage",           // trailing text after the JSON
  };
  // EXPECT is used throughout, so one wrongly accepted frame does not hide the others.
  for (const auto& frame : bad) {
    std::string error;
    auto p = SocketIOPacket::Parse(frame, &error);
    EXPECT_FALSE(p.has_value()) << "accepted: " << frame;
    EXPECT_FALSE(error.empty()) << "no reason for: " << frame;
  }
}

// The brackets balance, so depth is the only thing wrong with this frame. Handling 200000 levels
// with one call per level could exhaust the stack.
TEST(SocketIOPacketTest, DeeplyNestedPayloadIsRefusedWithoutRecursing) {
  std::string deep = "42[\"a\"," + std::string(200000, '[') + std::string(200000, ']') + "]";
  std::string error;
  EXPECT_FALSE(SocketIOPacket::Parse(deep, &error).has_value());
  // Checks the reason as well, so a refusal on other grounds does not pass.
  EXPECT_NE(error.find("nested"), std::string::npos);
  // Brackets inside strings are text, not nesting.
  std::string text = "42[\"a\",\"" + std::string(1000, '[') + "\"]";
  EXPECT_TRUE(SocketIOPacket::Parse(text).has_value());
  // Sixty arrays inside the event's own array make 61 levels, which must still be accepted.
  std::string fine = "42[\"a\"," + std::string(60, '[') + std::string(60, ']') + "]";
  EXPECT_TRUE(SocketIOPacket::Parse(fine).has_value());
}

TEST(SocketIOPacketTest, EncodedEventsDecodeToTheSameValues) {
  // Mixes non-ASCII text, a negative number, null, and a quote and newline that need escaping in
  // JSON.
  json args =
      json::array({{{"deviceId", "zombie ☠"}, {"code", -1}, {"token", nullptr}}, 3, "x\"y\n"});
  std::string frame = SocketIOPacket::EncodeEvent("cs_init_session", args);
  // rfind with position 0 can match only at the start, so this is a prefix test. The arguments
  // follow the name in the same array.
  EXPECT_EQ(frame.rfind("42[\"cs_init_session\",", 0), 0u);
  auto p = SocketIOPacket::Parse(frame);
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->EventName(), "cs_init_session");
  EXPECT_EQ(p->EventArgs(), args);
  // 0xC3 opens a two-byte UTF-8 sequence and 0x28 cannot continue it, so the JSON library throws
  // while writing the string. The caller gets an exception, not a frame.
  EXPECT_THROW(SocketIOPacket::EncodeEvent("e", json::array({std::string("\xc3\x28")})),
               nlohmann::json::exception);
}

}  // namespace
