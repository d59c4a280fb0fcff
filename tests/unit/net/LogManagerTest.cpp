// The telemetry log: its switches, the texts it sends, the ad sessions, and the purchase token
// kept out of every log line.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/net/AdLogBridge.h"
#include "game/net/CSInAppLog.h"
#include "game/net/LogConfig.h"
#include "game/net/LogManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using TarvoSDK::Advertising::AdsStatus;
using TarvoSDK::Advertising::AdsType;

namespace {

// The tests call LogManager with no connection to a server and judge it by its log lines: the base
// fixture keeps each line, and LoggedMessages parses the ones that carry a message's JSON. A test
// therefore sees the masked log form of a message, and has to look in the queue itself for the
// form meant for the server.
class LogManagerTest : public NetTest {
 protected:
  // The one message the last operation handed to the link, or null when it sent none.
  engine::Json Sent() {
    // LoggedMessages moves its read position to the end of the log, so a second call with nothing
    // sent in between gives null. Tests that check several fields keep the result in a variable.
    auto all = LoggedMessages();
    EXPECT_LE(all.size(), 1u);
    return all.empty() ? engine::Json() : all.back();
  }
};

// 8-4-4-4-12 lower-case hexadecimal digits, version 4, variant 10xx.
bool IsGuidV4(const std::string& text) {
  // Checking the length first keeps the reads at 14 and 19 below in range.
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const char c = text[i];
    // The four dash positions must hold a dash and the other 32 a lower-case digit, so an
    // upper-case GUID is refused.
    if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  // Index 14 opens the third group and holds the version. Index 19 opens the fourth, where 8, 9, a
  // and b are the digits whose top two bits are 10 (8 is 1000, b is 1011).
  return text[14] == '4' && std::string("89ab").find(text[19]) != std::string::npos;
}

}  // namespace

TEST_F(LogManagerTest, EachSwitchStopsItsOwnKindWithItsWarning) {
  struct Case {
    // A pointer to the static switch lets one loop turn off whichever switch the case is about.
    bool* flag;
    const char* warning;
    std::vector<std::function<void()>> ops;
  };
  const std::vector<Case> cases = {
      {&LogConfig::LogLevel, "Server Config Turn Off Log Level", {[] {
         LogManager::LogLevel(1, LevelDifficulty::Easy, 30, PassLevelStatus::Pass, "w");
       }}},
      {&LogConfig::LogInApp, "Server Config Turn Off Log In-App", {[] {
         LogManager::LogInApp("p", "t", "tok", "USD", "0.99", "shop", 2);
       }}},
      {&LogConfig::LogResource, "Server Config Turn Off Log Resource", {[] {
         LogManager::LogResource("Earn", "Gene", "g1", "BRAIN", 5, 1, 0, 5, {});
       }}},
      {&LogConfig::LogAds,
       "Server Config Turn Off Log Ads",
       {[] { LogManager::LogAds(AdsType::RewardedVideo, "id", "src", "name", "gift", 1); },
        [] { LogManager::UpdateLogAds(AdsStatus::Success); }}},
      {&LogConfig::LogTimeLoadGame, "Server Config Turn Off Log Time Load Game", {[] {
         LogManager::LogTimeLoadGame(1234, 1);
       }}},
      {&LogConfig::LogSessionMode, "Server Config Turn Off Log Session Mode", {[] {
         LogManager::LogSessionMode("campaign", 1, 2, 1, 4);
       }}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.warning);
    // LogAds and UpdateLogAds share one switch, so that case runs two operations and each must
    // stop with the same warning.
    for (const auto& op : c.ops) {
      // The previous operation left its switch off. Without this reset the second ad operation
      // would send nothing in the half that expects a message.
      LogConfig::Reset();
      op();
      EXPECT_FALSE(Sent().is_null());  // on: built and handed to the link
      *c.flag = false;
      // The read position is an index into lines, so the two are cleared together. With a stale
      // position a message sent by mistake could be skipped, and the null check below would pass
      // for the wrong reason.
      lines.clear();
      scanned = 0;
      op();
      EXPECT_TRUE(Sent().is_null());
      EXPECT_EQ(lines, (std::vector<std::string>{c.warning}));  // no "Not online" either
    }
  }
}

// The enum names are lowered without separators, so FailAfterPassed becomes "failafterpassed",
// while the caller's "Level" keeps its capital.
TEST_F(LogManagerTest, LevelLogSendsLowerCaseDifficultyAndStatus) {
  LogManager::LogLevel(7, LevelDifficulty::Hard, 95, PassLevelStatus::FailAfterPassed, "Level");
  engine::Json m = Sent();
  EXPECT_EQ(m["level"], 7);
  EXPECT_EQ(m["difficulty"], "hard");
  EXPECT_EQ(m["duration"], 95);
  EXPECT_EQ(m["status"], "failafterpassed");
  EXPECT_EQ(m["where"], "Level");
  EXPECT_EQ(LogManager::DifficultyName(LevelDifficulty::Normal), "normal");
  EXPECT_EQ(LogManager::StatusName(PassLevelStatus::Repass), "repass");
}

// The item id is lowered along with the two types, as "Gift_X" shows. The currency and the keys
// and values of the detail map keep their case.
TEST_F(LogManagerTest, ResourceLogLowersItsTypesButKeepsTheCurrency) {
  LogManager::LogResource("Earn", "GeneRed", "Gift_X", "BRAIN", 5, 3, 10, 15, {{"K", "V"}});
  engine::Json m = Sent();
  EXPECT_EQ(m["flowType"], "earn");
  EXPECT_EQ(m["itemType"], "genered");
  EXPECT_EQ(m["itemId"], "gift_x");
  EXPECT_EQ(m["currency"], "BRAIN");
  EXPECT_EQ(m["detail"], engine::Json::parse(R"({"K":"V"})"));
  EXPECT_EQ(m["valueAfter"], 15);
}

TEST_F(LogManagerTest, AdLogsOpenASessionThatTheirUpdatesReferTo) {
  // This update has to come before the first LogAds of the test: with no session open it is still
  // sent, under the all-zero id.
  LogManager::UpdateLogAds(AdsStatus::Fail);
  engine::Json first = Sent();
  EXPECT_EQ(first["sessionId"], "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(first["status"], "Fail");

  LogManager::LogAds(AdsType::RewardedVideo, "unit-1", "src", "net", "add100Brain", 4);
  engine::Json ad = Sent();
  const std::string session = ad["sessionId"];
  EXPECT_TRUE(IsGuidV4(session)) << session;
  EXPECT_EQ(ad["type"], "RewardedVideo");
  EXPECT_EQ(ad["adWhere"], "add100Brain");  // the where-key's case is kept
  EXPECT_EQ(ad["level"], 4);
  // UpdateLogAds takes no id. It reports on the session that the latest LogAds opened, which
  // LogManager holds between the calls.
  LogManager::UpdateLogAds(AdsStatus::Success);
  EXPECT_EQ(Sent()["sessionId"], session);

  LogManager::LogAds(AdsType::Interstitial, "u", "s", "n", "interstitialAds", 0);
  engine::Json second = Sent();
  EXPECT_NE(second["sessionId"], session);
  EXPECT_EQ(second["type"], "Interstitial");

  // Switched off, no new session is drawn.
  LogConfig::LogAds = false;
  LogManager::LogAds(AdsType::Interstitial, "u", "s", "n", "interstitialAds", 0);
  // A stopped call sends no message to read the id from, so the held id is compared with the last
  // one that was sent.
  EXPECT_EQ(LogManager::AdsSessionId(), second["sessionId"]);
}

// Seeding again with 42 restarts the sequence, so the first id after each seeding is the same.
// Without the second seeding the next LogAds would draw a different id.
TEST_F(LogManagerTest, SeededSessionIdsRepeat) {
  LogManager::SeedAdsSessionIds(42);
  LogManager::LogAds(AdsType::Interstitial, "u", "s", "n", "w", 0);
  const std::string a = LogManager::AdsSessionId();
  LogManager::SeedAdsSessionIds(42);
  LogManager::LogAds(AdsType::Interstitial, "u", "s", "n", "w", 0);
  EXPECT_EQ(LogManager::AdsSessionId(), a);
}

// Both calls go through the bridge, and each must come out as a message of the same log that
// LogManager writes to directly.
TEST_F(LogManagerTest, TheAdManagersSinkReachesTheTelemetryLog) {
  AdLogBridge bridge;
  bridge.LogAds(AdsType::RewardedVideo, "unknown", "unknown", "unknown", "gift", 2);
  EXPECT_EQ(Sent()["adWhere"], "gift");
  bridge.UpdateLogAds(AdsStatus::Success);
  EXPECT_EQ(Sent()["status"], "Success");
}

TEST_F(LogManagerTest, PurchaseTokenNeverReachesALogLine) {
  LogManager::LogInApp("gems_100", "tx-9", "tok-SECRET-123", "USD", "0.99", "shop", 5);
  // Logged searches all captured lines, not just the one with the JSON, so a token that slipped
  // into some other line is found as well.
  EXPECT_FALSE(Logged("tok-SECRET-123"));
  engine::Json m = Sent();
  EXPECT_EQ(m["purchaseToken"], "****");
  EXPECT_EQ(m["productId"], "gems_100");

  // Queued as important it is logged masked too, and kept whole for the server.
  CSInAppLog inApp;
  inApp.purchaseToken = "tok-SECRET-456";
  inApp.Send(true);
  EXPECT_FALSE(Logged("tok-SECRET-456"));
  // The queue is read through ToJson, the form with the whole token, while the log line is made
  // from ToLogJson. The last entry is the message queued just above, whatever came before it.
  EXPECT_EQ(NetManager::Instance().queueImportantMessage.back()->ToJson()["purchaseToken"],
            "tok-SECRET-456");
  EXPECT_EQ(inApp.ToLogJson()["purchaseToken"], "****");
  CSInAppLog noToken;
  // An empty token is not masked, so the log still tells a purchase without a token from one whose
  // token is hidden.
  EXPECT_EQ(noToken.ToLogJson()["purchaseToken"], "");
}

// The byte 0xff cannot occur in UTF-8, and strict JSON output throws on such text. The offline
// line shows that the send ran on to the connection check.
TEST_F(LogManagerTest, TextThatIsNotUtf8DoesNotBreakTheLogLine) {
  LogManager::LogLevel(1, LevelDifficulty::Easy, 1, PassLevelStatus::Pass, "bad\xff");
  EXPECT_TRUE(Logged("Not online"));
}
