// The Socket.IO client against the reference telemetry server (npm socket.io) on loopback.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/sockets/SocketIOClient.h"
#include "engine/sockets/SocketIOPacket.h"
#include "tests/support/TelemetryServerProcess.h"

using engine::SocketIOClient;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Runs the main-thread queue until `done` holds or `limit` passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
  // The queue is drained before the first look at the condition, and the clock is read last, so
  // even a zero limit gives one drain and one check. A condition that already holds returns
  // without sleeping.
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The client's callbacks wait in this queue, so a test that neither pumps nor closes the
    // client sees no new events, however long it sleeps.
    engine::MainThread::Drain();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(2ms);
  }
}

// The condition never holds, so PumpUntil runs to its limit and its false result is expected.
// Tests use this to show that nothing further happens while callbacks may still run.
void PumpFor(std::chrono::milliseconds span) {
  PumpUntil([] { return false; }, span);
}

// The values must fit inside PumpUntil's default 5000 ms: delays capped at 200 ms leave room for
// several attempts, and a connect that hangs is reported after 3000 ms, before the waiting test
// gives up.
SocketIOClient::Options FastOptions() {
  SocketIOClient::Options o;
  o.reconnectionDelay = 50ms;
  o.reconnectionDelayMax = 200ms;
  o.timeout = 3000ms;
  return o;
}

// Every connection-state callback, as "name" or "name:detail", in arrival order.
struct Recorder {
  std::vector<std::string> events;
  // Filled by the sink that SetUp installs, not by Attach. It takes any debug line whose type is
  // not Log.
  std::vector<std::string> warnings;

  // The callbacks keep a pointer to this recorder, so it must outlive the client. Error texts are
  // left out of connect_error and reconnect_error, which lets tests compare whole event lists
  // exactly. Attach before Connect, or early events are missed.
  void Attach(SocketIOClient& c) {
    c.OnConnect([this] { events.push_back("connect"); });
    c.OnDisconnect([this](const std::string& r) { events.push_back("disconnect:" + r); });
    c.OnConnectError([this](const std::string&) { events.push_back("connect_error"); });
    c.OnReconnectAttempt(
        [this](int32_t n) { events.push_back("reconnect_attempt:" + std::to_string(n)); });
    c.OnReconnecting([this](int32_t n) { events.push_back("reconnecting:" + std::to_string(n)); });
    c.OnReconnect([this](int32_t n) { events.push_back("reconnect:" + std::to_string(n)); });
    c.OnReconnectError([this](const std::string&) { events.push_back("reconnect_error"); });
    c.OnReconnectFailed([this] { events.push_back("reconnect_failed"); });
  }
  // Matches the whole string: numbered events need their number, as in "reconnect:1", or
  // CountPrefix.
  int Count(const std::string& e) const {
    return static_cast<int>(std::count(events.begin(), events.end(), e));
  }
  // rfind with position 0 can match only at the start, so this is a prefix test. The colon
  // matters: "reconnect:" does not count "reconnect_attempt:1".
  int CountPrefix(const std::string& p) const {
    return static_cast<int>(std::count_if(
        events.begin(), events.end(), [&](const std::string& e) { return e.rfind(p, 0) == 0; }));
  }
  size_t IndexOf(const std::string& e, size_t from = 0) const {
    for (size_t i = from; i < events.size(); ++i) {
      if (events[i] == e) return i;
    }
    return std::string::npos;
  }
};

// Helpers that skip or fail must end the test too, not only themselves.
#define START_SERVER(...)                         \
  do {                                            \
    StartServer(__VA_ARGS__);                     \
    if (IsSkipped() || HasFatalFailure()) return; \
  } while (0)
// Variadic because the preprocessor splits a braced query list at its commas; the call's own
// parentheses hold the pieces together inside the gtest macro. ConnectAndWait never skips, so
// checking for fatal failures is enough.
#define CONNECT_AND_WAIT(...) ASSERT_NO_FATAL_FAILURE(ConnectAndWait(__VA_ARGS__))

// Holds one server, one client and the record of what the client reported. A test starts the
// server first, since Url reads its port, then makes the client, which attaches the recorder
// before any connection begins.
class SocketIOClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::MainThread::Drain();  // nothing left over from an earlier test
    // The sink captures the fixture, which gtest creates anew for each test, so TearDown has to
    // remove it again.
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type != engine::LogType::Log) rec.warnings.push_back(line);
    });
  }
  // The order matters: the client goes first, while the recorder still exists, then the drain runs
  // whatever it left queued, and the sink goes last so that warnings from both steps still have
  // somewhere to land.
  void TearDown() override {
    client.reset();
    engine::MainThread::Drain();
    engine::Debug::SetSink(nullptr);
  }

  // Starts the reference server on a free port; skips the test when node is not there.
  void StartServer(std::map<std::string, std::string> env = {}) {
    // GTEST_SKIP and ASSERT_NE return from this helper alone, so tests call it through
    // START_SERVER, which checks for both outcomes and leaves the test body.
    std::string why = TelemetryServerProcess::SkipReason();
    if (!why.empty()) GTEST_SKIP() << why;
    std::string error;
    server = TelemetryServerProcess::StartOnFreePort(std::move(env), &error);
    ASSERT_NE(server, nullptr) << error;
  }

  // Dereferences the server, so StartServer must have succeeded.
  std::string Url() const {
    return "http://127.0.0.1:" + std::to_string(server->Port()) + "/publish/";
  }

  void MakeClient(SocketIOClient::Options options = FastOptions()) {
    client = std::make_unique<SocketIOClient>(options);
    rec.Attach(*client);
  }

  void ConnectAndWait(const SocketIOClient::Query& query = {}) {
    MakeClient();
    ASSERT_TRUE(client->Connect(Url(), "", query));
    ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }))
        << "no connect; warnings: " << rec.warnings.size();
    // The client can know it is connected before the server's log line has come through the pipe.
    // Waiting for both lets tests read the "connect" line at once.
    ASSERT_TRUE(WaitForServer("connect"));
  }

  // The server's log lines travel through a pipe: wait until `count` lines of `type` arrived.
  bool WaitForServer(const std::string& type, size_t count = 1) {
    // Counts the lines held so far, not new ones: with an earlier line of the same type present, a
    // count of 1 is met immediately.
    return PumpUntil([&] { return server->LinesOfType(type).size() >= count; });
  }

  // Finds the oldest event of that name. The arguments come back as an array, and args is left
  // untouched when nothing matches, so it can be polled from PumpUntil.
  bool ServerSawEvent(const std::string& name, json* args = nullptr) const {
    for (const auto& l : server->LinesOfType("event")) {
      if (l["event"] == name) {
        if (args) *args = l["args"];
        return true;
      }
    }
    return false;
  }

  // Declared before the client, so it is destroyed after it and the callbacks' pointer stays
  // valid.
  Recorder rec;
  std::unique_ptr<TelemetryServerProcess> server;
  std::unique_ptr<SocketIOClient> client;
};

TEST_F(SocketIOClientTest, HandshakeCarriesCustomPathAndQueryParameters) {
  START_SERVER();
  // The values arrive as strings, "-1" included. The last one holds a space, "&", "=", "/" and a
  // non-ASCII letter, which would split or corrupt the query if they were not escaped.
  CONNECT_AND_WAIT({{"version", "1.0"},
                    {"platform", "android"},
                    {"timezone", "-3"},
                    {"language", "English"},
                    {"code", "-1"},
                    {"odd", "a b&c=d/é"}});
  ASSERT_EQ(rec.events, std::vector<std::string>{"connect"});

  auto connects = server->LinesOfType("connect");
  ASSERT_EQ(connects.size(), 1u);
  const json& q = connects[0]["query"];
  EXPECT_EQ(q["version"], "1.0");
  EXPECT_EQ(q["platform"], "android");
  EXPECT_EQ(q["timezone"], "-3");
  EXPECT_EQ(q["language"], "English");
  EXPECT_EQ(q["code"], "-1");
  EXPECT_EQ(q["odd"], "a b&c=d/é");
  // The test never passes these two: the client adds the Engine.IO protocol version and the
  // transport name itself.
  EXPECT_EQ(q["EIO"], "4");
  EXPECT_EQ(q["transport"], "websocket");
  // Id() is the Socket.IO socket id, the one the server knows the client by.
  EXPECT_FALSE(client->Id().empty());
  EXPECT_EQ(connects[0]["sid"], client->Id());
}

TEST_F(SocketIOClientTest, PathGivenApartFromTheUrlGetsItsTrailingSlash) {
  START_SERVER();
  MakeClient();
  // The server answers under /publish/, so connecting shows that the bare "publish" was given both
  // its slashes.
  ASSERT_TRUE(client->Connect("http://127.0.0.1:" + std::to_string(server->Port()), "publish",
                              {{"k", "v"}}));
  ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }));
  ASSERT_TRUE(WaitForServer("connect"));
  EXPECT_EQ(server->LinesOfType("connect").at(0)["query"]["k"], "v");
}

TEST_F(SocketIOClientTest, WrongPathFailsToConnectAndRetries) {
  START_SERVER();
  MakeClient();
  ASSERT_TRUE(
      client->Connect("http://127.0.0.1:" + std::to_string(server->Port()) + "/socket.io/"));
  // At least one, not exactly one, because retries go on and a single drain may deliver more than
  // one failure.
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect_error") >= 1; }));
  EXPECT_FALSE(client->IsConnected());
  EXPECT_TRUE(server->LinesOfType("connect").empty());
}

TEST_F(SocketIOClientTest, EventsTravelBothWays) {
  START_SERVER();
  CONNECT_AND_WAIT();
  std::vector<json> inits, configs;
  // The handlers refer to locals that end before TearDown resets the client, so the queue must not
  // be drained between the two.
  client->On("sc_init_session", [&](const json& args) { inits.push_back(args); });
  client->On("sc_client_config", [&](const json& args) { configs.push_back(args); });

  json init = {
      {"code", -1}, {"deviceId", "zombie ☠"}, {"fcmToken", nullptr}, {"screenWidth", 1080}};
  ASSERT_TRUE(client->Emit("cs_init_session", init));
  ASSERT_TRUE(PumpUntil([&] { return !inits.empty(); }));
  json seen;
  ASSERT_TRUE(PumpUntil([&] { return ServerSawEvent("cs_init_session", &seen); }));
  // Emit sends its value as the single argument, so the server logs [init], with the negative
  // number, the non-ASCII text and the null unchanged.
  EXPECT_EQ(seen, json::array({init}));
  ASSERT_EQ(inits[0].size(), 1u);
  // The first index picks the delivery, the second the argument within it.
  EXPECT_EQ(inits[0][0]["code"], 57);
  EXPECT_EQ(inits[0][0]["status"], 0);

  server->Command(R"(client_config {"logAd":false,"logLevel":true})");
  ASSERT_TRUE(PumpUntil([&] { return !configs.empty(); }));
  EXPECT_EQ(configs[0][0]["logAd"], false);
  EXPECT_EQ(configs[0][0]["logLevel"], true);

  // Here the array's elements become separate arguments: the server sees three. Emit with the same
  // array would have sent one argument, the array itself.
  ASSERT_TRUE(client->EmitArgs("cs_many", json::array({1, "two", json::object()})));
  ASSERT_TRUE(PumpUntil([&] { return ServerSawEvent("cs_many", &seen); }));
  EXPECT_EQ(seen, json::array({1, "two", json::object()}));
}

TEST_F(SocketIOClientTest, EmitOfReservedNameOrBadTextIsRefused) {
  START_SERVER();
  CONNECT_AND_WAIT();
  // Socket.IO keeps "disconnect" for its own use. The refusals are return values, with no
  // exception and no effect on the link, as the later emit shows.
  EXPECT_FALSE(client->Emit("disconnect", json::object()));
  EXPECT_FALSE(client->Emit("", json::object()));
  EXPECT_FALSE(client->Emit("cs_text", std::string("\xff\xfe")));  // not UTF-8
  ASSERT_TRUE(client->Emit("cs_after", 1));
  ASSERT_TRUE(PumpUntil([&] { return ServerSawEvent("cs_after"); }));
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(rec.events, std::vector<std::string>{"connect"});
}

// Emits are gathered and sent many to a write: a burst must arrive whole and in order, and a
// Close right after it must not overtake it.
TEST_F(SocketIOClientTest, BurstOfEmitsArrivesInOrderBeforeAnImmediateClose) {
  START_SERVER();
  CONNECT_AND_WAIT();
  constexpr int kBurst = 3000;
  for (int i = 0; i < kBurst; ++i) {
    // Every hundredth one long enough for a 16-bit frame length.
    json data = {{"i", i}, {"pad", std::string(i % 100 == 0 ? 200 : 1, 'x')}};
    // Every seventh event goes through EmitArgs with a second argument, so both ways of emitting
    // share one ordering. The first argument is the same object in either case, which lets the
    // check below read "i" alike.
    ASSERT_TRUE(i % 7 == 0 ? client->EmitArgs("cs_burst", json::array({data, i}))
                           : client->Emit("cs_burst", data));
  }
  client->Close();
  // The log keeps the server's order, so once this line has arrived the events logged before it
  // have too.
  ASSERT_TRUE(WaitForServer("disconnect"));
  std::vector<int> order;
  // Stopping at the disconnect leaves out any event logged after it, so a Close that overtook the
  // burst shows up as a short count.
  for (const auto& l : server->Lines()) {
    if (l["type"] == "disconnect") break;
    if (l["type"] == "event" && l["event"] == "cs_burst") order.push_back(l["args"][0]["i"]);
  }
  ASSERT_EQ(order.size(), static_cast<size_t>(kBurst)) << "events lost or after the disconnect";
  for (int i = 0; i < kBurst; ++i) ASSERT_EQ(order[i], i);
  // This reason means the server received a Socket.IO disconnect packet, rather than just losing
  // the transport.
  EXPECT_EQ(server->LinesOfType("disconnect")[0]["reason"], "client namespace disconnect");
}

// The server's limit (1 000 000 bytes a packet here) is checked before sending: a longer
// event is refused at the emit instead of ending the link at the server.
TEST_F(SocketIOClientTest, EventOverTheServersPacketLimitIsRefusedAndTheLinkStays) {
  START_SERVER();
  CONNECT_AND_WAIT();
  // Encoding an empty string measures everything but the text. The letters used below take one
  // byte and need no escaping, so 1000000 - overhead of them make a packet of exactly 1000000
  // bytes, and one more goes over.
  const size_t overhead = engine::SocketIOPacket::EncodeEvent("cs_big", json::array({""})).size();
  EXPECT_FALSE(client->Emit("cs_big", std::string(1000000 - overhead + 1, 'y')));
  ASSERT_TRUE(client->Emit("cs_big", std::string(1000000 - overhead, 'z')));
  json seen;
  ASSERT_TRUE(PumpUntil([&] { return ServerSawEvent("cs_big", &seen); }));
  EXPECT_EQ(seen[0].get<std::string>().size(), 1000000 - overhead);
  // One event in total: the refused one never reached the server.
  EXPECT_EQ(server->CountOfType("event"), 1u);
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(rec.events, std::vector<std::string>{"connect"});
}

TEST_F(SocketIOClientTest, PingPongKeepsTheLinkOpen) {
  START_SERVER({{"PING_INTERVAL", "100"}, {"PING_TIMEOUT", "150"}});
  CONNECT_AND_WAIT();
  PumpFor(1200ms);  // several times pingInterval + pingTimeout
  // At one ping per 100 ms about twelve fit into 1200 ms. Asking for five leaves room for a slow
  // machine.
  EXPECT_GE(server->LinesOfType("pong").size(), 5u);
  EXPECT_TRUE(client->IsConnected());
  EXPECT_EQ(rec.events, std::vector<std::string>{"connect"});
  EXPECT_TRUE(server->LinesOfType("disconnect").empty());
}

TEST_F(SocketIOClientTest, SilentServerIsDetectedByPingTimeoutAndReconnected) {
  START_SERVER({{"PING_INTERVAL", "100"}, {"PING_TIMEOUT", "150"}});
  CONNECT_AND_WAIT();
  // A muted server closes nothing, so the client can notice only by the missing pings, after
  // pingInterval + pingTimeout, here 100 + 150 = 250 ms.
  server->Command("mute");
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect") == 2; }));
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"connect", "disconnect:ping timeout", "reconnect_attempt:1",
                                      "reconnecting:1", "reconnect:1", "connect"}));
}

TEST_F(SocketIOClientTest, ServerRestartReconnectsWithTheChangedQuery) {
  START_SERVER();
  MakeClient();
  std::vector<std::string> ids;
  // As the game does: remember the socket id as "session" for the next handshake.
  client->OnConnect([&] {
    rec.events.push_back("connect");
    ids.push_back(client->Id());
    client->SetQueryParameter("session", client->Id());
  });
  ASSERT_TRUE(client->Connect(Url(), "", {{"code", "-1"}}));
  ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }));
  ASSERT_TRUE(WaitForServer("connect"));
  EXPECT_EQ(server->LinesOfType("connect").at(0)["query"].count("session"), 0u);

  server->Kill();
  // Waiting for two failed attempts before the restart guarantees the failure events that the
  // fixed indices below rely on.
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("reconnect_error") >= 2; }));
  EXPECT_FALSE(client->IsConnected());
  EXPECT_TRUE(client->Id().empty());
  EXPECT_FALSE(client->Emit("cs_level_log", json::object()));  // the caller decides about queueing

  std::string error;
  // The client is given no new URL, so the restarted server has to listen on the same port.
  ASSERT_TRUE(server->Start(&error)) << error;
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect") == 2; }));
  ASSERT_TRUE(WaitForServer("connect"));

  auto connects = server->LinesOfType("connect");
  // One line, not two: the log starts afresh with the restarted server.
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects[0]["query"]["session"], ids.at(0));
  EXPECT_EQ(connects[0]["query"]["code"], "-1");
  EXPECT_NE(ids.at(1), ids.at(0));

  // disconnect, then per attempt: attempt, reconnecting, and on failure connect_error +
  // reconnect_error; finally reconnect(n) and connect.
  ASSERT_EQ(rec.events.at(1), "disconnect:transport close");
  size_t last = rec.events.size();
  ASSERT_GE(last, 6u);
  // With two failures before success there are three attempts: the list ends in "reconnect:3" and
  // "connect", and reconnect_error was recorded 3 - 1 = 2 times. The number varies with how long
  // the restart takes, so it is counted, not fixed.
  int attempts = rec.CountPrefix("reconnect_attempt:");
  EXPECT_EQ(rec.events[last - 2], "reconnect:" + std::to_string(attempts));
  EXPECT_EQ(rec.events[last - 1], "connect");
  EXPECT_EQ(rec.events[2], "reconnect_attempt:1");
  EXPECT_EQ(rec.events[3], "reconnecting:1");
  EXPECT_EQ(rec.events[4], "connect_error");
  EXPECT_EQ(rec.events[5], "reconnect_error");
  EXPECT_EQ(rec.Count("reconnect_error"), attempts - 1);
}

TEST_F(SocketIOClientTest, GarbageFramesAreDroppedAndTheLinkStaysUp) {
  START_SERVER();
  CONNECT_AND_WAIT();
  std::vector<json> got;
  // The four handlers share one vector, so a garbage frame taken for any of these events would
  // raise the count checked below.
  client->On("after", [&](const json& args) { got.push_back(args); });
  client->On("elsewhere", [&](const json& args) { got.push_back(args); });
  client->On("ok", [&](const json& args) { got.push_back(args); });
  client->On("bin", [&](const json& args) { got.push_back(args); });
  server->Command("garbage");
  // Sent after the garbage on the same link, so its arrival shows that the garbage has been dealt
  // with. The 4 marks an Engine.IO message and the 2 a Socket.IO event.
  server->Command("raw 42[\"after\",{\"n\":1}]");
  ASSERT_TRUE(PumpUntil([&] { return !got.empty(); }));
  ASSERT_EQ(got.size(), 1u) << "a garbage frame was delivered as an event";
  EXPECT_EQ(got[0], json::array({json{{"n", 1}}}));
  EXPECT_GE(rec.warnings.size(), 14u);  // each dropped frame is logged
  EXPECT_EQ(rec.events, std::vector<std::string>{"connect"});

  ASSERT_TRUE(client->Emit("cs_still_here", true));
  ASSERT_TRUE(PumpUntil([&] { return ServerSawEvent("cs_still_here"); }));
}

TEST_F(SocketIOClientTest, ServerDroppingTheTransportCausesReconnection) {
  START_SERVER();
  CONNECT_AND_WAIT();
  // The transport ends without a Socket.IO disconnect packet, which the client treats as an
  // accident and repairs by reconnecting.
  server->Command("drop");
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect") == 2; }));
  EXPECT_EQ(rec.events.at(1), "disconnect:transport close");
  EXPECT_EQ(rec.events.at(rec.events.size() - 2), "reconnect:1");
}

TEST_F(SocketIOClientTest, ServerDisconnectIsFinalAsWithTheUsualClient) {
  START_SERVER();
  CONNECT_AND_WAIT();
  // Unlike a dropped transport, a disconnect packet from the server is deliberate, so no
  // reconnect_attempt may follow.
  server->Command("disconnect");
  ASSERT_TRUE(PumpUntil([&] { return !client->IsConnected(); }));
  PumpFor(400ms);  // several reconnection delays
  ASSERT_TRUE(WaitForServer("disconnect"));
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connect", "disconnect:io server disconnect"}));
  EXPECT_EQ(server->LinesOfType("connect").size(), 1u);
}

TEST_F(SocketIOClientTest, NoCallbackRunsAfterClose) {
  START_SERVER();
  CONNECT_AND_WAIT();
  int late = 0;
  client->On("late", [&](const json&) { ++late; });
  server->Command("emit late {}");
  // Let the event reach the main-thread queue without draining it.
  auto deadline = std::chrono::steady_clock::now() + 2s;
  // PumpUntil cannot be used here, as it would drain the queue and deliver the event before Close.
  while (server->LinesOfType("command").empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(5ms);
  }
  // The "command" line shows just that the server took the command. The event itself still needs
  // time to travel to the client.
  std::this_thread::sleep_for(200ms);

  client->Close();
  // Checked without pumping: Close reports the disconnect before it returns.
  EXPECT_EQ(rec.events, (std::vector<std::string>{"connect", "disconnect:io client disconnect"}));
  EXPECT_FALSE(client->IsConnected());
  // Now the queue does run, and the event that was waiting in it must be dropped.
  PumpFor(300ms);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(rec.events.size(), 2u);
  ASSERT_TRUE(WaitForServer("disconnect"));
  EXPECT_EQ(server->LinesOfType("disconnect")[0]["reason"], "client namespace disconnect");

  // The same client connects again after Close.
  ASSERT_TRUE(client->Connect(Url()));
  ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }));
}

TEST_F(SocketIOClientTest, DestroyingTheClientMidConnectionIsClean) {
  START_SERVER();
  for (int i = 0; i < 5; ++i) {
    SocketIOClient c(FastOptions());
    bool called = false;
    c.OnConnect([&] { called = true; });
    ASSERT_TRUE(c.Connect(Url()));
    // Waits of 0, 3, 6, 9 and 12 ms let the destructor strike at different stages of the
    // connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(i * 3));
  }
  PumpFor(100ms);  // queued callbacks of destroyed clients are no-ops
  CONNECT_AND_WAIT();
  // Taken before the client goes. The search below needs it because the five earlier clients may
  // have logged disconnects of their own.
  const std::string id = client->Id();
  client.reset();  // connected: says goodbye
  std::string reason;
  ASSERT_TRUE(PumpUntil([&] {
    for (const auto& l : server->LinesOfType("disconnect")) {
      if (l["sid"] == id) reason = l["reason"];
    }
    return !reason.empty();
  }));
  EXPECT_EQ(reason, "client namespace disconnect");
}

// Needs no server: nothing listens on the port.
TEST_F(SocketIOClientTest, UnreachableServerGivesUpAfterTheAllowedAttempts) {
  SocketIOClient::Options o = FastOptions();
  // Counts retries alone. The first connection is extra, so three connections fail in all.
  o.reconnectionAttempts = 2;
  client = std::make_unique<SocketIOClient>(o);
  rec.Attach(*client);
  EXPECT_FALSE(client->Emit("cs_level_log", json::object()));
  ASSERT_TRUE(client->Connect(
      "http://127.0.0.1:" + std::to_string(TelemetryServerProcess::FreePort()) + "/publish/"));
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("reconnect_failed") == 1; }));
  // One failure of the first connection, four events for each of two retries, and the final
  // reconnect_failed: 1 + 2 * 4 + 1 = 10.
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"connect_error", "reconnect_attempt:1", "reconnecting:1",
                                      "connect_error", "reconnect_error", "reconnect_attempt:2",
                                      "reconnecting:2", "connect_error", "reconnect_error",
                                      "reconnect_failed"}));
  // Longer than the 200 ms delay cap, so a third retry would show up here.
  PumpFor(300ms);
  EXPECT_EQ(rec.events.size(), 10u);
}

// Needs no server: a socket that listens but never answers the upgrade.
TEST_F(SocketIOClientTest, SilentPeerFailsEachAttemptAfterTheConnectTimeout) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  // The port is still zero, so the kernel picks a free one; getsockname then writes it back into
  // addr for the URL.
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
  // The kernel completes TCP connections to a listening socket without accept, so the client does
  // connect and then waits for an upgrade answer that never comes.
  ASSERT_EQ(listen(fd, 16), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len), 0);

  SocketIOClient::Options o = FastOptions();
  o.timeout = 150ms;
  o.reconnectionAttempts = 1;
  client = std::make_unique<SocketIOClient>(o);
  rec.Attach(*client);
  auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(
      client->Connect("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/publish/"));
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("reconnect_failed") == 1; }));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);  // two attempts, each waited out
  EXPECT_EQ(rec.events,
            (std::vector<std::string>{"connect_error", "reconnect_attempt:1", "reconnecting:1",
                                      "connect_error", "reconnect_error", "reconnect_failed"}));
  close(fd);
}

TEST_F(SocketIOClientTest, MalformedUrlIsRefused) {
  MakeClient();
  // The first lacks a scheme and the second has an unsupported one. Connect reports both by its
  // result, and no connect_error or retry follows.
  EXPECT_FALSE(client->Connect("127.0.0.1:12244/publish/"));
  EXPECT_FALSE(client->Connect("ftp://127.0.0.1/"));
  PumpFor(50ms);
  EXPECT_TRUE(rec.events.empty());
}

// wss:// against the server with a throwaway certificate made by the openssl tool.
TEST_F(SocketIOClientTest, SecureLinkVerifiesTheServerCertificate) {
  // Asked here as well as in StartServer, so that no certificate is made when the server cannot
  // run.
  std::string why = TelemetryServerProcess::SkipReason();
  if (!why.empty()) GTEST_SKIP() << why;
  // The process id keeps test runs going on at the same time out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("horde-wss-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
  std::string cmd =
      "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
      key + " -out " + cert + " >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0)
    GTEST_SKIP() << "the openssl tool is needed to make a test certificate";
  START_SERVER({{"TLS_CERT", cert}, {"TLS_KEY", key}});
  std::string url = "https://127.0.0.1:" + std::to_string(server->Port()) + "/publish/";

  // Not trusted: every attempt fails verification.
  MakeClient();
  // The URL is well formed, so Connect accepts it; the failed verification comes later, as a
  // connect_error.
  ASSERT_TRUE(client->Connect(url));
  ASSERT_TRUE(PumpUntil([&] { return rec.Count("connect_error") >= 1; }));
  EXPECT_FALSE(client->IsConnected());
  // Ends the first client's retries before its events are cleared, so none of them can mix with
  // the second client's.
  client.reset();
  rec.events.clear();

  SocketIOClient::Options o = FastOptions();
  // The certificate is self-signed and therefore its own issuer, so it can serve as the CA file.
  o.caFile = cert;
  MakeClient(o);
  ASSERT_TRUE(client->Connect(url));
  ASSERT_TRUE(PumpUntil([&] { return client->IsConnected(); }));
  std::vector<json> inits;
  client->On("sc_init_session", [&](const json& args) { inits.push_back(args); });
  ASSERT_TRUE(client->Emit("cs_init_session", json{{"code", -1}}));
  ASSERT_TRUE(PumpUntil([&] { return !inits.empty(); }));
  EXPECT_EQ(inits[0][0]["code"], 57);
  std::filesystem::remove_all(dir);
}

}  // namespace
