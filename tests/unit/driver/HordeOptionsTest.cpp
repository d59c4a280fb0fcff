// The command line and the environment variables that stand in for options.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "app/HordeOptions.h"

using horde::HordeOptions;

namespace {

// Both variables are cleared before and after each test, so neither a value from the surrounding
// shell nor one set by an earlier test reaches ParseOptions.
class HordeOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    unsetenv("DO_NOT_TRACK");
    unsetenv("HORDE_SERVER");
  }
  void TearDown() override { SetUp(); }

  // The exit code ParseOptions asks for (none: the game goes on) and the options it set.
  std::optional<int> Parse(std::vector<std::string> args) {
    // The program name goes in at index 0, as main receives it. This must happen before the
    // pointers are taken, since inserting moves the strings.
    args.insert(args.begin(), "horde");
    std::vector<char*> argv;
    // The pointers lead into args, the local copy, so args must stay unchanged until ParseOptions
    // has returned.
    for (std::string& a : args) argv.push_back(a.data());
    // Fresh defaults keep one Parse call from seeing what the previous one set.
    options = HordeOptions{};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto code = horde::ParseOptions(static_cast<int>(argv.size()), argv.data(), options);
    // Both streams are joined, so a message is found whichever of the two it was printed to.
    printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    return code;
  }
  HordeOptions options;
  std::string printed;
};

}  // namespace

TEST_F(HordeOptionsTest, MeaninglessCombinationsAreRefusedWithAClearError) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  };
  const Case cases[] = {
      {{"--data-dir", ""}, "--data-dir"},
      {{"--difficulty", "Hard"}, "--level"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    auto code = Parse(c.args);
    ASSERT_TRUE(code.has_value());
    EXPECT_NE(*code, 0);
    EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
  }
  // The same difficulty is accepted once a level or a campaign goes with it.
  EXPECT_FALSE(Parse({"--level", "3", "--difficulty", "Hard"}).has_value());
  EXPECT_EQ(options.difficulty, "Hard");
  EXPECT_FALSE(Parse({"--campaign", "--difficulty", "Normal"}).has_value());
}

TEST_F(HordeOptionsTest, DoNotTrackWorksLikeOfflineAndHordeServerGivesTheUrl) {
  setenv("HORDE_SERVER", "http://example.test:1/publish/", 1);
  ASSERT_FALSE(Parse({}).has_value());
  EXPECT_EQ(options.server, "http://example.test:1/publish/");
  EXPECT_FALSE(options.offline);
  // HORDE_SERVER is still set here, so this checks precedence and not just parsing.
  ASSERT_FALSE(Parse({"--server", "http://other.test/publish/"}).has_value());
  EXPECT_EQ(options.server, "http://other.test/publish/") << "the command line wins";

  setenv("DO_NOT_TRACK", "1", 1);
  ASSERT_FALSE(Parse({}).has_value());
  EXPECT_TRUE(options.offline);
  ASSERT_FALSE(Parse({"--server", "http://other.test/publish/"}).has_value());
  EXPECT_TRUE(options.offline) << "the opt-out wins";
  // The value counts, not mere presence: "0" leaves the game online.
  setenv("DO_NOT_TRACK", "0", 1);
  ASSERT_FALSE(Parse({}).has_value());
  EXPECT_FALSE(options.offline);
}
