// The server link against the reference telemetry server (npm socket.io) on loopback: the
// handshake, the session, the important-message queue, the server's switches and
// configuration, reconnection and malformed frames.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/net/AccountManager.h"
#include "game/net/CSAdLog.h"
#include "game/net/LogConfig.h"
#include "game/net/LogManager.h"
#include "game/net/NetManager.h"
#include "game/net/RemoteConfigManager.h"
#include "tests/support/TelemetryServerProcess.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using namespace std::chrono_literals;
using engine::Json;

namespace {

// Only the exact values "true" and "1" count as CI; an unset variable or another spelling gives
// false.
bool InCi() {
  const char* ci = std::getenv("CI");
  return ci && (std::string(ci) == "true" || std::string(ci) == "1");
}

// Starts the reference server; without node a CI run fails, a local run skips.
#define START_SERVER(...)                         \
  do {                                            \
    StartServer(__VA_ARGS__);                     \
    if (IsSkipped() || HasFatalFailure()) return; \
  } while (0)

// Each test gets its own server process and link. The version is saved and put back around every
// test because it is global and one of them overwrites it.
class NetInteropTest : public NetTest {
 protected:
  void SetUp() override {
    NetTest::SetUp();
    savedVersion = engine::Application::version;
  }
  void TearDown() override {
    NetManager::Destroy();  // a polite goodbye before the server goes
    server.reset();
    engine::Application::version = savedVersion;
    NetTest::TearDown();
  }

  // Call this through START_SERVER. FAIL, GTEST_SKIP and ASSERT_NE return only from this function,
  // so without the check in the macro the test body would go on with a null server.
  void StartServer(std::map<std::string, std::string> env = {}) {
    const std::string why = TelemetryServerProcess::SkipReason();
    if (!why.empty()) {
      if (InCi()) FAIL() << "the interop tests need the reference telemetry server: " << why;
      GTEST_SKIP() << why;
    }
    std::string error;
    server = TelemetryServerProcess::StartOnFreePort(std::move(env), &error);
    ASSERT_NE(server, nullptr) << error;
  }

  // The link with short reconnection delays, so a lost server is found again quickly.
  void StartLink() {
    NetManager& net = NetManager::Instance();
    net.clientOptions.reconnectionDelay = 50ms;
    net.clientOptions.reconnectionDelayMax = 200ms;
    net.clientOptions.timeout = 3000ms;
    // Reads the address from the server object, so the server must have been started first.
    net.Start(server->Url());
  }

  // Runs frames (which drain the socket's callbacks) until `done` or `limit`.
  static bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
      engine::Runtime::Get().Step();
      if (done()) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      // Gives the other process time to answer instead of spinning through frames.
      std::this_thread::sleep_for(2ms);
    }
  }
  // The condition is never true, so this runs the whole span. Tests use it to let an unwanted
  // message show up; a plain sleep would not drain the callbacks.
  static void PumpFor(std::chrono::milliseconds span) {
    PumpUntil([] { return false; }, span);
  }
  static bool Online() { return NetManager::Instance().IsOnline(); }
  // Waits for at least `count` events, not exactly that many. A test that needs an exact number
  // checks the size itself.
  bool ServerGot(const std::string& event, size_t count = 1) {
    return PumpUntil([&] { return server->EventData(event).size() >= count; });
  }
  // Reading takes the events out of the record, so a second call reports only what was sent since.
  static std::vector<std::string> SentNames() {
    std::vector<std::string> names;
    for (const auto& e : NetManager::TakeSentEvents()) names.push_back(e.event);
    return names;
  }

  std::unique_ptr<TelemetryServerProcess> server;
  std::string savedVersion;
};

using Names = std::vector<std::string>;

}  // namespace

TEST_F(NetInteropTest, HandshakeDescribesTheClientAndTheInitAnswerStartsTheSession) {
  START_SERVER();
  // -210 minutes is -3.5 hours. The query below must say "-3": the fraction is cut off towards
  // zero, where rounding down would give "-4".
  Device().utcOffsetMinutes = -210;
  engine::Application::version = "1.4.2";
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  ASSERT_TRUE(ServerGot("cs_init_session"));

  auto connects = server->LinesOfType("connect");
  ASSERT_EQ(connects.size(), 1u);
  const Json& query = connects[0]["query"];
  EXPECT_EQ(query["version"], "1.4.2");
  EXPECT_EQ(query["platform"], "android");
  EXPECT_EQ(query["timezone"], "-3");
  EXPECT_EQ(query["language"], "English");
  // Query values travel as text, so the code is the string "-1" here and the number -1 in the init
  // message. Both mean that no code has been received yet.
  EXPECT_EQ(query["code"], "-1");
  EXPECT_FALSE(query.contains("session"));  // only from the second connection on

  const Json init = server->EventData("cs_init_session")[0];
  std::set<std::string> keys;
  // Comparing the whole set of keys catches an extra field as well as a missing one, whatever
  // their order.
  for (auto it = init.begin(); it != init.end(); ++it) keys.insert(it.key());
  EXPECT_EQ(keys, (std::set<std::string>{"clientTime", "code", "gameId", "deviceId", "platform",
                                         "appVersion", "deviceName", "deviceOS", "fcmToken",
                                         "deviceModel", "screenWidth", "screenHeight",
                                         "systemMemorySize"}));
  EXPECT_EQ(init["code"], -1);
  EXPECT_EQ(init["deviceId"], "UnSupported");  // the null device has no advertising id
  EXPECT_EQ(init["gameId"], engine::Application::identifier);
  EXPECT_EQ(init["platform"], "android");
  EXPECT_EQ(init["appVersion"], "1.4.2");
  EXPECT_EQ(init["deviceName"], "Horde Headless");
  EXPECT_EQ(init["deviceOS"], "Linux (headless)");
  EXPECT_TRUE(init["fcmToken"].is_null());
  EXPECT_EQ(init["deviceModel"], "Virtual Device");
  EXPECT_EQ(init["screenWidth"], 1080);
  EXPECT_EQ(init["screenHeight"], 1920);
  EXPECT_EQ(init["systemMemorySize"], 4096);
  EXPECT_TRUE(init["clientTime"].is_number_integer());

  // The client sent -1, so 57 can only come from the server's answer. It must be both stored for
  // the next run and in use now, and nothing waits for it here: the answer has to be applied by
  // the time the link is online.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("tvsdk_key_code", 0), 57);
  EXPECT_EQ(AccountManager::Instance().Code(), 57);
  EXPECT_EQ(SentNames(), (Names{"cs_init_session"}));
}

TEST_F(NetInteropTest, FirstRunSendsTheInitOnceTheAdvertisingIdIsKnown) {
  START_SERVER();
  Device().SetAdvertisingId("adid-xyz");
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  ASSERT_TRUE(ServerGot("cs_init_session"));
  // Leaves time for a second init to arrive; without this wait the check for exactly one would
  // pass too early.
  PumpFor(100ms);
  auto inits = server->EventData("cs_init_session");
  ASSERT_EQ(inits.size(), 1u);
  EXPECT_EQ(inits[0]["deviceId"], "adid-xyz");
  EXPECT_EQ(engine::PlayerPrefs::GetString("tvsdk_key_device_id", ""), "adid-xyz");
}

TEST_F(NetInteropTest, AnOfflineImportantAdLogArrivesRightAfterTheInitAnswer) {
  START_SERVER();
  CSAdLog ad;
  ad.adWhere = "gift";
  ad.Send(true);  // no link yet: queued
  ASSERT_TRUE(std::filesystem::exists(QueueFile()));
  EXPECT_GT(std::filesystem::file_size(QueueFile()), 0u);

  LogManager::LogLevel(1, LevelDifficulty::Easy, 10, PassLevelStatus::Pass, "before");
  StartLink();
  LogManager::LogLevel(2, LevelDifficulty::Easy, 10, PassLevelStatus::Pass, "connecting");
  // One line for level 1, logged before the link starts, and one for level 2, logged before any
  // frame could finish the handshake. The queued ad log adds none, as it is kept instead of
  // refused.
  EXPECT_EQ(CountLogged("<color=#0092cc>TarvoSDK: Not online</color>"), 2);

  ASSERT_TRUE(PumpUntil(Online));
  LogManager::LogLevel(3, LevelDifficulty::Easy, 10, PassLevelStatus::Pass, "online");
  ASSERT_TRUE(ServerGot("cs_level_log"));
  PumpFor(100ms);
  // The order is the point: the queued ad log goes out after the init and before the first live
  // message. Levels 1 and 2 were refused without being queued, so the only level log is number 3.
  EXPECT_EQ(server->EventNames(), (Names{"cs_init_session", "cs_ad_log", "cs_level_log"}));
  EXPECT_EQ(server->EventData("cs_ad_log")[0]["adWhere"], "gift");
  EXPECT_EQ(server->EventData("cs_level_log")[0]["level"], 3);
  // Emptied once the server has confirmed what it got.
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::file_size(QueueFile()) == 0; }));
  EXPECT_EQ(SentNames(), (Names{"cs_init_session", "cs_ad_log", "cs_level_log"}));
}

TEST_F(NetInteropTest, ClientConfigWithLogAdFalseTurnsAdLogsOff) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  server->Command(R"(client_config {"logAd":false})");
  ASSERT_TRUE(PumpUntil([] { return !LogConfig::LogAds; }));
  // A switch that the message leaves out keeps its value.
  EXPECT_TRUE(LogConfig::LogLevel);

  LogManager::LogAds(LogManager::AdsType::RewardedVideo, "u", "s", "n", "gift", 1);
  LogManager::UpdateLogAds(LogManager::AdsStatus::Success);
  // Sent last as a marker: once the level log has arrived, ad logs sent before it would have
  // arrived too.
  LogManager::LogLevel(4, LevelDifficulty::Normal, 10, PassLevelStatus::Pass, "w");
  ASSERT_TRUE(ServerGot("cs_level_log"));
  PumpFor(100ms);
  EXPECT_EQ(server->EventNames(), (Names{"cs_init_session", "cs_level_log"}));
  // One line for LogAds and one for UpdateLogAds, since both check the switch.
  EXPECT_EQ(CountLogged("Server Config Turn Off Log Ads"), 2);
}

TEST_F(NetInteropTest, RemoteConfigFromTheServerIsStored) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  server->Command(R"(remote_config {"mapKeyValue":{"coinUpdateLevelBase":2.5}})");
  ASSERT_TRUE(PumpUntil(
      [] { return engine::PlayerPrefs::HasKey(RemoteConfigManager::REMOTE_CONFIG_KEY); }));
  // The key is written out here, so a change to the constant's text, which would orphan values
  // already stored on devices, fails the test. Only the inner map is stored, without its
  // "mapKeyValue" wrapper, and parsing both sides makes spacing irrelevant.
  EXPECT_EQ(Json::parse(engine::PlayerPrefs::GetString("tarvo_sc_remote_config", "")),
            Json::parse(R"({"coinUpdateLevelBase":2.5})"));
  // The new value must also be in use at once, not just after the next start.
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 2.5f);
}

TEST_F(NetInteropTest, AfterTheServerRestartsANewSessionCarriesThePreviousSocketId) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  // The server's line comes through a pipe and the reader thread, so it can lag behind the client
  // being online. Waiting for it makes the index below valid.
  ASSERT_TRUE(PumpUntil([&] { return server->CountOfType("connect") == 1; }));
  const std::string firstSocket = server->LinesOfType("connect")[0]["sid"];

  server->Kill();  // as a crash: no goodbye
  // The link has to notice the loss first; otherwise the ad log could be written to the dying
  // socket instead of waiting in the queue.
  ASSERT_TRUE(PumpUntil([] { return !Online(); }));
  CSAdLog ad;
  ad.adWhere = "while-down";
  ad.Send(true);
  EXPECT_GT(std::filesystem::file_size(QueueFile()), 0u);

  std::string error;
  // Start clears the collected lines, so everything read below belongs to the new process. That is
  // why the first socket id was copied before the kill, and why one connect is expected and not
  // two.
  ASSERT_TRUE(server->Start(&error)) << error;  // the same port again
  ASSERT_TRUE(PumpUntil(Online, 8s));
  ASSERT_TRUE(ServerGot("cs_ad_log"));
  auto connects = server->LinesOfType("connect");
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0]["query"]["session"], firstSocket);
  EXPECT_NE(connects[0]["sid"], firstSocket);
  EXPECT_EQ(server->EventNames(), (Names{"cs_init_session", "cs_ad_log"}));
  EXPECT_EQ(server->EventData("cs_ad_log")[0]["adWhere"], "while-down");
  // One line for the outage and one for the way back, whatever the number of attempts.
  EXPECT_EQ(CountLogged("Server link down"), 1);
  EXPECT_EQ(CountLogged("Server link back"), 1);
  // Emptied once the server has confirmed what it got.
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::file_size(QueueFile()) == 0; }));
}

TEST_F(NetInteropTest, GarbageFramesAndMalformedMessagesDoNotHurtTheClient) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  server->Command("garbage");
  // Each frame is wrong in its own way: a code that is text, a configuration that is a number, an
  // event without an argument, and a switch that is not a boolean. The leading 42 marks a
  // socket.io event (4 for message, 2 for event).
  server->Command(R"(raw 42["sc_init_session",{"code":"many"}])");
  server->Command(R"(raw 42["sc_remote_config",5])");
  server->Command(R"(raw 42["sc_client_config"])");
  server->Command(R"(raw 42["sc_client_config",{"logAd":"sometimes"}])");
  PumpFor(300ms);
  // Bad input may cost the connection but not the session, so a link that dropped gets time to
  // come back.
  ASSERT_TRUE(PumpUntil(Online));
  LogManager::LogLevel(9, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "after");
  // Looks for level 9 itself instead of counting events, so the check holds only for the message
  // sent after the bad input.
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& d : server->EventData("cs_level_log"))
      if (d.value("level", 0) == 9) return true;
    return false;
  }));
  // None of the malformed values may leave a trace: the code is still the one from the real init
  // answer, the ad switch is still on and no configuration was stored.
  EXPECT_EQ(AccountManager::Instance().Code(), 57);
  EXPECT_TRUE(LogConfig::LogAds);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey(RemoteConfigManager::REMOTE_CONFIG_KEY));
}

TEST_F(NetInteropTest, InAppTokenReachesTheServerButNotTheRecord) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  // Throws away the record of the session start, so that the purchase is the only event counted
  // below.
  NetManager::TakeSentEvents();
  LogManager::LogInApp("gems", "tx-1", "tok-SECRET", "USD", "0.99", "shop", 2);
  ASSERT_TRUE(ServerGot("cs_inapp_log"));
  EXPECT_EQ(server->EventData("cs_inapp_log")[0]["purchaseToken"], "tok-SECRET");
  auto sent = NetManager::TakeSentEvents();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].event, "cs_inapp_log");
  // The server needs the real token, but the local record keeps a mask in its place. The log is
  // searched as well, because the token must not leak there either.
  EXPECT_EQ(sent[0].payload["purchaseToken"], "****");
  EXPECT_EQ(sent[0].ToJson()["event"], "cs_inapp_log");
  EXPECT_FALSE(Logged("tok-SECRET"));
}

TEST_F(NetInteropTest, ForceCloseQuitsTheGame) {
  START_SERVER();
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  server->Command("force_close");
  // Either state passes, since the frame that handles the command may also carry out the quit
  // before the condition is checked.
  EXPECT_TRUE(PumpUntil(
      [] { return engine::Runtime::Get().QuitRequested() || engine::Runtime::Get().HasQuit(); }));
}

TEST_F(NetInteropTest, ServerKilledTwentyTimesDuringASessionLosesNoImportantMessage) {
  // A database file replaces the in-memory default, because the stored messages have to outlive
  // every kill and be readable at the end.
  const std::string db = (dataDir / "server.db").string();
  START_SERVER({{"DB", db}});
  StartLink();
  ASSERT_TRUE(PumpUntil(Online));
  // The fixed seed gives the same series of delays in each run.
  std::mt19937 random(7);
  std::set<std::string> sent;
  size_t duplicates = 0;
  // The id travels in the sessionId field, which makes each message traceable to its database row.
  auto sendAd = [&](const std::string& id) {
    CSAdLog ad;
    ad.sessionId = id;
    ad.adWhere = "kill-test";
    ad.Send(true);
    sent.insert(id);
  };
  // Each cycle sends five ad logs while online and one while the server is down: 20 × 6 = 120
  // different ids in all.
  for (int cycle = 0; cycle < 20; ++cycle) {
    SCOPED_TRACE("cycle " + std::to_string(cycle));
    for (int k = 0; k < 5; ++k) sendAd("c" + std::to_string(cycle) + "-" + std::to_string(k));
    // Pumps for 0 to 59 ms.
    PumpFor(std::chrono::milliseconds(random() % 60));  // the kill lands anywhere in the delivery
    // Has to be read before Start clears the counters. The total is only printed, not checked.
    duplicates += server->CountOfType("duplicate");
    server->Kill();
    ASSERT_TRUE(PumpUntil([] { return !Online(); }));
    sendAd("c" + std::to_string(cycle) + "-down");
    std::string error;
    ASSERT_TRUE(server->Start(&error)) << error;
    ASSERT_TRUE(PumpUntil(Online, 8s));
  }
  // An entry leaves the queue when the server confirms it, so an empty queue means that everything
  // was acknowledged, including what was resent after the last restart.
  ASSERT_TRUE(PumpUntil([] { return NetManager::Instance().queueImportantMessage.empty(); }, 10s))
      << NetManager::Instance().queueImportantMessage.size() << " still unconfirmed";
  EXPECT_TRUE(PumpUntil([&] { return std::filesystem::file_size(QueueFile()) == 0; }));
  NetManager::Destroy();
  duplicates += server->CountOfType("duplicate");
  // The server is stopped before its database is opened, so the rows read below are final.
  server->Kill();
  std::printf("%zu ad logs sent, %zu resent copies dropped by the server\n", sent.size(),
              duplicates);

  // Every ad log is stored exactly once: resent copies were recognised and dropped.
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* query = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(handle, "SELECT args FROM messages WHERE event = 'cs_ad_log'", -1,
                               &query, nullptr),
            SQLITE_OK);
  std::map<std::string, int> stored;
  while (sqlite3_step(query) == SQLITE_ROW) {
    // SQLite keeps this text only until the next step, so it is parsed at once. The column holds
    // the whole argument array, and the ad log is its first element.
    const Json args = Json::parse(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)));
    ++stored[args[0]["sessionId"].get<std::string>()];
  }
  // The statement goes first: sqlite3_close refuses to close a connection that still has an open
  // statement.
  sqlite3_finalize(query);
  sqlite3_close(handle);
  EXPECT_EQ(stored.size(), sent.size()) << "lost: " << sent.size() - stored.size();
  for (const auto& [id, count] : stored) EXPECT_EQ(count, 1) << id << " stored " << count << "x";
  // Equal sizes alone could hide one lost id behind one unknown id, so each sent id is looked up
  // by name.
  for (const std::string& id : sent) EXPECT_TRUE(stored.count(id)) << id << " lost";
}
