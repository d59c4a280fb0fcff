/*
 * Checks scenario scripts in two stages: ParseScenario turns text into named commands with
 * arguments and line numbers, and ScenarioDriver runs them in order against the engine. The
 * fixture's RunText joins the stages, with hooks standing in for the game's buttons and texts and
 * a string stream collecting the report. Run gives 0 for success and 1 at the first failing
 * command. The engine's clock and quit state are global, so they are reset before each test and
 * between runs that must not affect each other.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

#include "app/driver/ScenarioDriver.h"
#include "app/driver/ScenarioScript.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

using namespace horde::driver;

TEST(ScenarioScriptTest, ParsesQuotedWordsCommentsAndBlankLines) {
  auto r = ParseScenario(
      "# a comment\n"
      "until-scene \"Start Scene\" 5   # trailing\n"
      "\n"
      "tap OnClickLevelSelected(4)\n"
      "expect-text \"HUD/txtTime\" 02:00\n");
  ASSERT_TRUE(r.error.empty());
  ASSERT_EQ(r.commands.size(), 3u);
  EXPECT_EQ(r.commands[0].name, "until-scene");
  EXPECT_EQ(r.commands[0].args, (std::vector<std::string>{"Start Scene", "5"}));
  EXPECT_EQ(r.commands[0].line, 2);
  // Only blanks and quotes split words here; the brackets stay part of the label.
  EXPECT_EQ(r.commands[1].args, (std::vector<std::string>{"OnClickLevelSelected(4)"}));
  EXPECT_EQ(r.commands[2].args, (std::vector<std::string>{"HUD/txtTime", "02:00"}));
}

TEST(ScenarioScriptTest, ByteOrderMarkIsNotPartOfTheFirstCommand) {
  // The last hex escape ends at "w" because that is no hex digit. A command starting with a letter
  // from a to f would need the literal split in two.
  auto r = ParseScenario("\xEF\xBB\xBFwait 1\n");
  ASSERT_EQ(r.commands.size(), 1u);
  EXPECT_EQ(r.commands[0].name, "wait");
}

TEST(ScenarioScriptTest, UnclosedQuoteIsAnError) {
  auto r = ParseScenario("wait 1\ntap \"OnClick_Play\n");
  EXPECT_NE(r.error.find("line 2"), std::string::npos);
  // The valid first line is dropped as well, so a script with a syntax error cannot run halfway.
  EXPECT_TRUE(r.commands.empty());
}

class ScenarioDriverTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  // Only the commands are passed on and a parse error is not looked at, so scripts given to
  // RunText must be well formed.
  int RunText(const std::string& text, DriverHooks hooks = {}) {
    ScenarioDriver d(std::move(hooks), out);
    return d.Run(ParseScenario(text).commands);
  }
  // Output adds up over several runs in one test; call str("") before checking a later run by
  // itself.
  std::ostringstream out;
};

TEST_F(ScenarioDriverTest, WaitAdvancesTheVirtualClock) {
  EXPECT_EQ(RunText("wait 2\n"), 0);
  EXPECT_NEAR(engine::Time::unscaledTime, 2.0f, 1e-3);
}

TEST_F(ScenarioDriverTest, FailingCommandsPrintFailAndStop) {
  struct Case {
    const char* script;
    const char* expect;
  };
  // "nan" and "inf" are valid input to the standard number conversions, so a successful conversion
  // is not enough for a duration: the value must be finite too.
  const Case cases[] = {
      {"bogus\nwait 1\n", "FAIL: line 1: unknown command \"bogus\""},
      {"wait x\n", "FAIL: line 1: usage: wait SECONDS"},
      {"until-scene Nowhere 0.5\n", "FAIL: line 1: scene \"Nowhere\" not reached"},
      {"expect-text a/b hello\n", "FAIL: line 1: no active text at a/b"},
      {"wait nan\n", "FAIL: line 1: usage: wait SECONDS"},
      {"wait inf\n", "FAIL: line 1: usage: wait SECONDS"},
      {"until-scene Nowhere nan\n", "FAIL: line 1: usage: until-scene NAME [SECONDS]"},
      {"wait-real nan\n", "FAIL: line 1: usage: wait-real SECONDS"},
  };
  for (const Case& c : cases) {
    out.str("");
    engine::Runtime::Get().Reset();
    EXPECT_EQ(RunText(c.script), 1) << c.script;
    EXPECT_NE(out.str().find(c.expect), std::string::npos) << out.str();
  }
  EXPECT_LT(engine::Time::unscaledTime, 1.0f);  // nothing ran past the failure
}

TEST_F(ScenarioDriverTest, TapReportsPressedOrIgnored) {
  DriverHooks h;
  // A refused tap is reported but is no failure, so the script goes on and still ends with 0.
  h.tap = [](const std::string& label) { return label == "OnClick_Play"; };
  EXPECT_EQ(RunText("tap OnClick_Play\ntap OnClick_Nope\n", h), 0);
  EXPECT_EQ(out.str(), "tapped OnClick_Play\ntap ignored OnClick_Nope\n");
}

TEST_F(ScenarioDriverTest, ExpectTextComparesWholeText) {
  DriverHooks h;
  h.readText = [](const std::string&) -> std::optional<std::string> { return "01:59"; };
  EXPECT_EQ(RunText("expect-text HUD/txtTime 01:59\n", h), 0);
  // The two texts share their first character and length, and the command still fails.
  EXPECT_EQ(RunText("expect-text HUD/txtTime 02:00\n", h), 1);
}

TEST_F(ScenarioDriverTest, WaitRealIsPacedToTheWallClock) {
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(RunText("wait-real 0.2\n"), 0);
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The lower bound leaves 10 ms of slack. There is no upper bound, because a busy machine may
  // take longer, while the virtual clock must still move by just 0.2.
  EXPECT_GE(wall, 0.19);
  EXPECT_NEAR(engine::Time::unscaledTime, 0.2f, 1e-3);
}

TEST_F(ScenarioDriverTest, QuitInTheMiddleOfAScriptFailsWhenCommandsAreLeft) {
  DriverHooks h;
  h.readText = [](const std::string&) -> std::optional<std::string> { return "x"; };
  EXPECT_EQ(RunText("wait 0.1\nquit\n", h), 0) << "a last quit ends the script cleanly";
  engine::Runtime::Get().Reset();
  out.str("");
  EXPECT_EQ(RunText("quit\nexpect-text a x\nexpect-text b x\n", h), 1);
  EXPECT_NE(out.str().find("FAIL: line 2: the game quit before this command (2 not run)"),
            std::string::npos)
      << out.str();
  // The game quitting by itself (a server's force-close) is reported the same way.
  engine::Runtime::Get().Reset();
  out.str("");
  // The tap itself succeeds; the quit it requests is what stops the commands after it.
  h.tap = [](const std::string&) {
    engine::Runtime::Get().RequestQuit();
    return true;
  };
  EXPECT_EQ(RunText("tap OnClick_Play\nwait 0.5\nexpect-text a x\n", h), 1);
  EXPECT_NE(out.str().find("the game quit before this command"), std::string::npos);
}
