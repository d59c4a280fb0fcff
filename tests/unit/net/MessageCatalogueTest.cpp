// The wire vocabulary: every message's event name, field names and JSON types, clientTime, and
// what each server message changes when it arrives.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/net/AccountManager.h"
#include "game/net/CSAdLog.h"
#include "game/net/CSFCMReceivedLog.h"
#include "game/net/CSForceClose.h"
#include "game/net/CSForceUpdateVersion.h"
#include "game/net/CSInAppLog.h"
#include "game/net/CSInitSession.h"
#include "game/net/CSLevelLog.h"
#include "game/net/CSLoadGameLog.h"
#include "game/net/CSResourceLog.h"
#include "game/net/CSSessionModeLog.h"
#include "game/net/CSSubscribeTopicRsp.h"
#include "game/net/CSUpdateAdLog.h"
#include "game/net/LogConfig.h"
#include "game/net/MessageCatalogue.h"
#include "game/net/RemoteConfigManager.h"
#include "game/net/SCClientConfig.h"
#include "game/net/SCInitSession.h"
#include "game/net/SCRemoteConfig.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using engine::Json;

namespace {

// "int", "long" (both JSON integers), "string", "bool", "map", "string?" (string or null).
using Shape = std::map<std::string, std::string>;

// A floating-point number comes back as "number" and an array as "array". No expected shape
// contains either word, so such a field fails the comparison and shows its real kind in the
// output.
std::string KindOf(const Json& v) {
  if (v.is_number_integer()) return "int";
  if (v.is_string()) return "string";
  if (v.is_boolean()) return "bool";
  if (v.is_object()) return "map";
  if (v.is_null()) return "null";
  return v.type_name();
}

// One row of the table: the class name the message reports, its event name on the wire, a way to
// build it, and the JSON kind of each field.
struct ClientCase {
  std::string typeName;
  std::string event;
  // A factory and not a finished message, because the table is copied out of an initializer list
  // and a unique_ptr cannot be copied.
  std::function<std::unique_ptr<CSMessage>()> make;
  Shape fields;  // besides clientTime
};

// T needs a default constructor. The messages are thus checked with nothing filled in, when each
// field must already be present with its right kind.
template <class T>
std::function<std::unique_ptr<CSMessage>()> Make() {
  return [] { return std::make_unique<T>(); };
}

// Adds nothing to the base fixture but a suite name of its own, which also becomes part of the
// name of each test's data folder.
class MessageCatalogueTest : public NetTest {};

}  // namespace

// Whole shapes are compared, so a field too many, a field left out and a field of the wrong kind
// all fail. An unfilled CSResourceLog, for example, must still write its detail as an empty map
// and not as null.
TEST_F(MessageCatalogueTest, ClientMessagesCarryTheirEventAndExactlyTheirFields) {
  const std::vector<ClientCase> cases = {
      {"CSLevelLog",
       "cs_level_log",
       Make<CSLevelLog>(),
       {{"level", "int"},
        {"difficulty", "string"},
        {"duration", "int"},
        {"status", "string"},
        {"where", "string"}}},
      {"CSInAppLog",
       "cs_inapp_log",
       Make<CSInAppLog>(),
       {{"productId", "string"},
        {"transactionId", "string"},
        {"purchaseToken", "string"},
        {"currencyCode", "string"},
        {"price", "string"},
        {"where", "string"},
        {"level", "int"}}},
      {"CSResourceLog",
       "cs_resource_log",
       Make<CSResourceLog>(),
       {{"flowType", "string"},
        {"itemType", "string"},
        {"itemId", "string"},
        {"currency", "string"},
        {"amount", "int"},
        {"level", "int"},
        {"valueBefore", "int"},
        {"valueAfter", "int"},
        {"detail", "map"}}},
      {"CSAdLog",
       "cs_ad_log",
       Make<CSAdLog>(),
       {{"sessionId", "string"},
        {"type", "string"},
        {"adId", "string"},
        {"adSource", "string"},
        {"adName", "string"},
        {"adWhere", "string"},
        {"level", "int"}}},
      {"CSUpdateAdLog",
       "cs_update_ad_log",
       Make<CSUpdateAdLog>(),
       {{"sessionId", "string"}, {"status", "string"}}},
      {"CSLoadGameLog",
       "cs_load_game_log",
       Make<CSLoadGameLog>(),
       {{"timeLoadGame", "int"}, {"level", "int"}}},
      {"CSSessionModeLog",
       "cs_session_mode_log",
       Make<CSSessionModeLog>(),
       {{"mode", "string"},
        {"startTime", "int"},
        {"endTime", "int"},
        {"duration", "int"},
        {"maxPassedLevel", "int"}}},
      {"CSFCMReceivedLog",
       "cs_fcm_received_log",
       Make<CSFCMReceivedLog>(),
       {{"messageId", "string"}, {"buttonClicked", "string"}, {"gameRunning", "bool"}}},
      {"CSSubscribeTopicRsp",
       "cs_subscribe_topic_rsp",
       Make<CSSubscribeTopicRsp>(),
       {{"topicName", "string"}, {"subscribe", "bool"}, {"success", "bool"}}},
      {"CSForceUpdateVersion", "cs_force_update_version", Make<CSForceUpdateVersion>(), {}},
      {"CSForceClose", "cs_force_close", Make<CSForceClose>(), {}},
  };
  for (const ClientCase& c : cases) {
    SCOPED_TRACE(c.typeName);
    auto message = c.make();
    EXPECT_EQ(message->TypeName(), c.typeName);
    EXPECT_EQ(message->GetEvent(), c.event);
    Json json = message->ToJson();
    Shape shape;
    for (auto it = json.begin(); it != json.end(); ++it) shape[it.key()] = KindOf(it.value());
    Shape expected = c.fields;
    // Added here for all rows, so the two messages with an empty field list must consist of
    // clientTime alone.
    expected["clientTime"] = "int";
    EXPECT_EQ(shape, expected);
  }
}

// The account, application and screen values are set before the message is built, so the test
// holds whether the message reads them when it is constructed or when it is turned into JSON.
TEST_F(MessageCatalogueTest, InitSessionDescribesTheAccountAndTheDevice) {
  engine::Application::identifier = "com.horde.test";
  engine::Application::version = "2.3.4";
  AccountManager::Instance().DeviceId("adid-1");
  AccountManager::Instance().Code(57);
  Device().screenWidth = 720;
  Device().screenHeight = 1280;

  CSInitSession init;
  EXPECT_EQ(init.GetEvent(), "cs_init_session");
  Json json = init.ToJson();
  EXPECT_EQ(json["code"], 57);
  EXPECT_EQ(json["gameId"], "com.horde.test");
  EXPECT_EQ(json["deviceId"], "adid-1");
  // The message says "android" even though the fixture has set the application's platform to
  // LinuxPlayer.
  EXPECT_EQ(json["platform"], "android");
  EXPECT_EQ(json["appVersion"], "2.3.4");
  EXPECT_EQ(json["deviceName"], "Horde Headless");
  EXPECT_EQ(json["deviceOS"], "Linux (headless)");
  EXPECT_TRUE(json["fcmToken"].is_null());  // no push token stored
  EXPECT_EQ(json["deviceModel"], "Virtual Device");
  EXPECT_EQ(json["screenWidth"], 720);
  EXPECT_EQ(json["screenHeight"], 1280);
  EXPECT_EQ(json["systemMemorySize"], 4096);
  EXPECT_TRUE(json["clientTime"].is_number_integer());
  // The twelve fields checked by name or value above plus clientTime make 13, so a field added to
  // the message fails here until the test knows it.
  EXPECT_EQ(json.size(), 13u);

  // The token is stored after the first message was turned into JSON, so a new message is built to
  // pick it up.
  AccountManager::Instance().FcmToken("push-1");
  EXPECT_EQ(CSInitSession().ToJson()["fcmToken"], "push-1");
  // The fixture's TearDown does not put these two process-wide values back, so the test sets them
  // itself to keep its own values from the tests that follow.
  engine::Application::version = "0.1.0";
  engine::Application::identifier = "com.horde.game";
}

TEST_F(MessageCatalogueTest, ClientTimeIsTheLocalWallClockInMilliseconds) {
  // 1970-01-02 10:00:00.250 local, whatever the zone.
  const int64_t local = 122400250;
  // Offsets are minutes east of UTC: none, five and a half hours ahead, three behind and fourteen
  // ahead.
  for (int offset : {0, 330, -180, 840}) {
    // The offset is taken off here and LocalTimeMillis must add it again. For 330 that is
    // 19,800,000 ms: 122,400,250 becomes 102,600,250 and returns to 122,400,250.
    const int64_t utc = local - int64_t{offset} * 60000;
    EXPECT_EQ(CSMessage::LocalTimeMillis(utc, offset), local) << offset;
  }
  // A message built now in a zone five and a half hours east is that far ahead of UTC.
  Device().utcOffsetMinutes = 330;
  const int64_t utcNow = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
  CSLevelLog log;
  // The expected lead is 19,800,000 ms. The UTC time was read before the message was built, so the
  // tolerance of five seconds covers the time that passed between the two.
  EXPECT_NEAR(static_cast<double>(log.clientTime - utcNow), 330.0 * 60000, 5000);
}

// The sets hold each name once, so the size check on the types catches two classes that report the
// same type name. The storable types are compared as a vector, so their order counts too.
TEST_F(MessageCatalogueTest, EveryServerMessageClassIsListenedForUnderItsEvent) {
  std::set<std::string> events, types;
  for (const auto& factory : MessageCatalogue::ServerMessages()) {
    auto m = factory();
    events.insert(m->GetEvent());
    types.insert(m->TypeName());
  }
  EXPECT_EQ(events,
            (std::set<std::string>{"sc_init_session", "sc_client_config", "sc_remote_config",
                                   "sc_force_close", "sc_force_update_version", "sc_ad_log",
                                   "sc_update_ad_log", "sc_load_game_log", "sc_session_mode_log"}));
  EXPECT_EQ(types.size(), 9u);
  EXPECT_EQ(MessageCatalogue::StorableTypes(),
            (std::vector<std::string>{"CSAdLog", "CSInAppLog", "CSResourceLog", "CSUpdateAdLog",
                                      "CSFCMReceivedLog"}));
}

TEST_F(MessageCatalogueTest, ServerMessagesDecodeTheirMembersAndIgnoreOthers) {
  SCInitSession init;
  init.FromJson(Json::parse(R"({"status":0,"message":"Success","timeServer":1700000000000,
                                "localTimeString":null,"code":57,"extra":[1]})"));
  EXPECT_EQ(init.code, 57);
  // This value is far beyond 32 bits, so the member has to be a 64-bit integer to give it back
  // whole.
  EXPECT_EQ(init.timeServer, 1700000000000);
  EXPECT_EQ(init.ToString(), "SCInitSession: Success");
  SCInitSession bad;
  // A field that is absent or null is accepted, but text where a number belongs throws instead of
  // leaving the default in place.
  EXPECT_THROW(bad.FromJson(Json::parse(R"({"code":"many"})")), DictionaryUtils::DecodeError);
}

// The code is put straight into the member, so this test covers what OnData does with it and not
// the decoding.
TEST_F(MessageCatalogueTest, InitAnswerStoresTheCodeAndStartsTheSession) {
  SCInitSession init;
  init.code = 57;
  init.OnData();
  EXPECT_EQ(engine::PlayerPrefs::GetInt("tvsdk_key_code", 0), 57);
  // Without a socket the link is still offline, but the session counts as started: the queue
  // was pushed (and emptied) already.
  EXPECT_FALSE(NetManager::Instance().IsOnline());

  // An answer that carries no code keeps the one the account holds.
  SCInitSession noCode;
  noCode.FromJson(Json::parse(R"({"status":0})"));
  noCode.OnData();
  // If an absent code were passed on as an ordinary value, it would overwrite the one the account
  // got from the first answer.
  EXPECT_EQ(AccountManager::Instance().Code(), 57);
}

// The first message turns off two switches and leaves the other five on. The wire names differ
// slightly from the members: logAd sets LogAds and logInapp sets LogInApp.
TEST_F(MessageCatalogueTest, ClientConfigLeavingASwitchOutTurnsItOff) {
  SCClientConfig off;
  off.FromJson(Json::parse(
      R"({"logLevel":false,"logAd":false,"logInapp":true,"logResource":true,"logTimeLoadGame":true,"logSessionMode":true,"updateAccount":true})"));
  off.OnData();
  EXPECT_FALSE(LogConfig::LogLevel);
  EXPECT_FALSE(LogConfig::LogAds);
  EXPECT_TRUE(LogConfig::LogInApp);
  // LogInApp was on after the first message, so finding it off after this one shows that a key
  // left out means off and not unchanged. LogLevel goes the other way, from off to on.
  SCClientConfig partial;
  partial.FromJson(Json::parse(R"({"logLevel":true})"));
  partial.OnData();
  EXPECT_TRUE(LogConfig::LogLevel);
  EXPECT_FALSE(LogConfig::LogAds);
  EXPECT_FALSE(LogConfig::LogInApp) << "left out: off";
  EXPECT_FALSE(LogConfig::LogResource);
  EXPECT_FALSE(LogConfig::LogTimeLoadGame);
  EXPECT_FALSE(LogConfig::LogSessionMode);
  EXPECT_FALSE(LogConfig::UpdateAccount);
  // Not stored: the next run starts with every switch on.
  NewRun();
  EXPECT_TRUE(LogConfig::LogAds);
}

// A float ends near 3.4e38, so 1e300 and -1e39 are valid as doubles but do not fit the member. The
// third value is the same number carried as text, which must not get round the range check.
TEST_F(MessageCatalogueTest, RemoteConfigValueBeyondFloatRangeIsRefusedAndTheOldOneKept) {
  SCRemoteConfig good;
  good.FromJson(Json::parse(R"({"mapKeyValue":{"coinUpdateLevelBase":2.5}})"));
  good.OnData();
  for (const char* value : {"1e300", "-1e39", "\"1e300\""}) {
    SCOPED_TRACE(value);
    SCRemoteConfig huge;
    // The pieces join to a complete message, for example
    // {"mapKeyValue":{"coinUpdateLevelBase":1e300}}.
    huge.FromJson(
        Json::parse(std::string(R"({"mapKeyValue":{"coinUpdateLevelBase":)") + value + "}}"));
    huge.OnData();
    EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 2.5f);
    // The record in memory and the stored copy must both keep 2.5, or the next run would start
    // with a different value than this one. The default "{}" turns an absent entry into a failed
    // comparison instead of a parse error.
    EXPECT_EQ(Json::parse(engine::PlayerPrefs::GetString("tarvo_sc_remote_config", "{}")),
              Json::parse(R"({"coinUpdateLevelBase":2.5})"));
  }
}

TEST_F(MessageCatalogueTest, RemoteConfigFillsTheRecordFromItsMapAndStoresIt) {
  SCRemoteConfig push;
  push.FromJson(Json::parse(R"({"mapKeyValue":{"coinUpdateLevelBase":2.5,"unknownKey":"x"}})"));
  push.OnData();
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 2.5f);
  Json stored = Json::parse(engine::PlayerPrefs::GetString("tarvo_sc_remote_config", "{}"));
  // The key that the record does not know is left out of the store as well, not just ignored in
  // memory.
  EXPECT_EQ(stored, Json::parse(R"({"coinUpdateLevelBase":2.5})"));

  // A carried record is the base the map fills; a malformed map changes nothing.
  SCRemoteConfig carried;
  carried.FromJson(Json::parse(R"({"remoteConfigData":{"coinUpdateLevelBase":4}})"));
  carried.OnData();
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 4.0f);
  SCRemoteConfig malformed;
  // An object stands where a number belongs. Unlike the wrong type in the session answer, this
  // must not throw: the value is passed over and the 4 set before stays.
  malformed.FromJson(Json::parse(R"({"mapKeyValue":{"coinUpdateLevelBase":{"a":1}}})"));
  malformed.OnData();
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 4.0f);
}

// The message is found by its event name. Should no factory offer that event, nothing is called
// and the check fails. OnData merely has to request the quit, so the test process itself goes on.
TEST_F(MessageCatalogueTest, ForceCloseQuitsTheApplication) {
  for (const auto& factory : MessageCatalogue::ServerMessages()) {
    auto m = factory();
    if (m->GetEvent() == "sc_force_close") m->OnData();
  }
  EXPECT_TRUE(engine::Runtime::Get().QuitRequested());
}

TEST_F(MessageCatalogueTest, AcknowledgementsAndUpdateNoticesChangeNothing) {
  // Set before the snapshot, so the account's code belongs to the state that has to stay as it is.
  AccountManager::Instance().Code(9);
  const auto before = engine::PlayerPrefs::All();
  for (const auto& factory : MessageCatalogue::ServerMessages()) {
    auto m = factory();
    const std::string e = m->GetEvent();
    // These are five of the nine server messages. The other four are the session answer, the two
    // configurations and the forced close, whose OnData does change something.
    if (e == "sc_force_update_version" || e == "sc_ad_log" || e == "sc_update_ad_log" ||
        e == "sc_load_game_log" || e == "sc_session_mode_log") {
      // The same JSON goes to all five, with a status and message that report an error: even a
      // refused log entry must leave the store and the switches alone.
      m->FromJson(Json::parse(R"({"sessionId":"s","status":1,"message":"Error"})"));
      m->OnData();
    }
  }
  EXPECT_EQ(engine::PlayerPrefs::All(), before);
  EXPECT_FALSE(engine::Runtime::Get().QuitRequested());
  EXPECT_TRUE(LogConfig::LogAds && LogConfig::LogLevel);
}
