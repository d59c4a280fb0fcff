/*
 * Checks how mediation text is turned into one record per network, and how the readers choose
 * among those records. In the text, "$$$" separates entries and "~~~" separates parts: the name is
 * the second part, the state the third and the JSON detail the fourth. The first tests pass text
 * straight to the parser, while the last ones set or remove the provider so that the readers fetch
 * the text themselves. Entries that cannot be read are skipped and logged, and do not end the
 * parse.
 */
#include <gtest/gtest.h>

#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/MediationInfoProvider.h"
#include "game/ads/MediationInfo.h"
#include "tests/unit/ads/AdsFixture.h"

namespace {

using TarvoSDK::AdsInformation;
using TarvoSDK::MediationInfo;

class MediationInfoTest : public AdsTest {
 protected:
  // "name;True;id" per record, or "none".
  static std::vector<std::string> Read(const std::optional<std::string>& text,
                                       bool interstitial = false) {
    auto records = MediationInfo::Parse(text, interstitial);
    // Keeps "no result" apart from "a result without records": absent or empty text gives "none",
    // while text made only of separators gives an empty list.
    if (!records) return {"none"};
    std::vector<std::string> out;
    for (const AdsInformation& r : *records) out.push_back(r.ToString());
    return out;
  }
};

// The rewarded list has two groups, and only the first one's instances may be handed out, so "x"
// must never appear in a record.
const char* kGroups =
    R"({"controllerConfig":{"instancesMap":{)"
    R"("rewardedVideo":[{"demandGroupName":"g","instances":["rv-1","rv-2"]},{"instances":["x"]}],)"
    R"("interstitial":[{"demandGroupName":"h","instances":["is-1"]}]}}})";

TEST_F(MediationInfoTest, ParsingTable) {
  struct Case {
    const char* name;
    std::optional<std::string> text;
    std::vector<std::string> records;
  };
  // A std::string copy lets the rows join it with + and cut it with substr(1), which drops the
  // opening brace so that a placementId can be put in front of the groups.
  const std::string groups = kGroups;
  // In the row with groups, A has no id and takes rv-1. B's placementId is only blanks, so it
  // counts as missing and B takes rv-2. C finds the list used up and becomes "default", while D
  // keeps its own zoneId.
  const std::vector<Case> cases = {
      {"none", std::nullopt, {"none"}},
      {"empty", "", {"none"}},
      {"only separators", "$$$$$$", {}},
      {"ready and not ready",
       R"(0~~~A~~~1~~~{"placementId":"p1"}$$$1~~~B~~~0~~~{"placementId":"p2"})",
       {"A;True;p1", "B;False;p2"}},
      {"empty entries and parts dropped",
       R"($$$0~~~~~~A~~~~~~1~~~{"adUnitId":"u"}$$$$$$)",
       {"A;True;u"}},
      {"id order placementId PlacementId adUnitId zoneId unitId",
       R"(0~~~A~~~1~~~{"unitId":"e","zoneId":"d","adUnitId":"c","PlacementId":"b"}$$$)"
       R"(0~~~B~~~1~~~{"unitId":"e","zoneId":"d"}$$$0~~~C~~~1~~~{"unitId":"e"})",
       {"A;True;b", "B;True;d", "C;True;e"}},
      {"state other than 1, or no number, is not ready",
       R"(0~~~A~~~2~~~{"zoneId":"z"}$$$x~~~B~~~yes~~~{"zoneId":"z"}$$$0~~~C~~~ 1 ~~~{"zoneId":"z"})",
       {"A;False;z", "B;False;z", "C;True;z"}},
      {"entries without an id take the first group's instances in turn, then default",
       "0~~~A~~~1~~~" + groups + "$$$0~~~B~~~1~~~{\"placementId\":\"  \"," + groups.substr(1) +
           "$$$0~~~C~~~1~~~" + groups + "$$$0~~~D~~~1~~~{\"zoneId\":\"z\"}",
       {"A;True;rv-1", "B;True;rv-2", "C;True;default", "D;True;z"}},
      {"no id and no groups", R"(0~~~A~~~1~~~{})", {"A;True;default"}},
      {"three parts skipped, later entries read",
       R"(0~~~A~~~1$$$0~~~B~~~1~~~{"placementId":"p"})",
       {"B;True;p"}},
      {"unreadable or non-object JSON skipped",
       R"(0~~~A~~~1~~~{oops$$$0~~~B~~~1~~~[1]$$$0~~~C~~~1~~~{"placementId":"p"})",
       {"C;True;p"}},
  };
  // EXPECT lets the remaining rows run after a failure, and the row's name tells which one failed.
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.records) << c.name;
}

TEST_F(MediationInfoTest, InterstitialReaderUsesTheInterstitialGroups) {
  // Both entries carry the same groups. The interstitial list has the single instance is-1, so the
  // second entry falls to "default" instead of borrowing a rewarded id.
  std::string text = std::string("0~~~A~~~1~~~") + kGroups + "$$$0~~~B~~~1~~~" + kGroups;
  EXPECT_EQ(Read(text, true), (std::vector<std::string>{"A;True;is-1", "B;True;default"}));
}

TEST_F(MediationInfoTest, SkippedEntriesAreLoggedWithTheReadersPrefix) {
  Read(std::string("0~~~A~~~1"));
  Read(std::string("0~~~A~~~1~~~{oops"), true);
  // Stops the test here if a message is missing, since the next lines index the list.
  ASSERT_EQ(errors.size(), 2u);
  // Searching backwards from position 0 can match only at the very start, so this is a "starts
  // with" check.
  EXPECT_EQ(errors[0].rfind("GetAdsInformation: ", 0), 0u) << errors[0];
  EXPECT_EQ(errors[1].rfind("GetInterstitialInformation: ", 0), 0u) << errors[1];
}

TEST_F(MediationInfoTest, RecordKeepsDetailAndTextForm) {
  AdsInformation info("IronSource", 1, "p1", R"({"placementId":"p1"})");
  EXPECT_TRUE(info.Available);
  EXPECT_EQ(info.ToString(), "IronSource;True;p1");
  EXPECT_EQ(AdsInformation("X", 0, "id", "{}").ToString(), "X;False;id");
  auto records = MediationInfo::Parse(std::string(R"(0~~~A~~~1~~~{"placementId":"p1"})"), false);
  ASSERT_TRUE(records);
  // Detail holds the JSON text as it came, while ToString leaves it out.
  EXPECT_EQ(records->at(0).Detail, R"({"placementId":"p1"})");
}

TEST_F(MediationInfoTest, AvailableReadersTakeTheFirstReadyNetworkFromTheProvider) {
  // A is not ready and is passed over, B is the first ready entry and wins, and C is ready but
  // comes too late.
  engine::MediationInfoProvider::SetInformation(
      engine::AdKind::RewardedVideo,
      R"(0~~~A~~~0~~~{"placementId":"p1"}$$$1~~~B~~~1~~~{"placementId":"p2"}$$$2~~~C~~~1~~~{})");
  auto available = MediationInfo::GetAvailableAdsInformation();
  ASSERT_TRUE(available);
  EXPECT_EQ(available->ToString(), "B;True;p2");

  engine::MediationInfoProvider::SetInformation(engine::AdKind::Interstitial,
                                                R"(0~~~A~~~0~~~{"placementId":"p1"})");
  // No ready network gives no result here, although the unfiltered reader below still returns the
  // one record.
  EXPECT_FALSE(MediationInfo::GetAvailableInterstitialInformation());
  ASSERT_TRUE(MediationInfo::GetInterstitialInformation());
  EXPECT_EQ(MediationInfo::GetInterstitialInformation()->size(), 1u);
}

TEST_F(MediationInfoTest, AbsentProviderReadsNoneAndLogs) {
  // With no provider each reader returns an absent value, and the cause goes to the error log.
  engine::MediationInfoProvider::SetPresent(false);
  EXPECT_FALSE(MediationInfo::GetAdsInformationString());
  EXPECT_FALSE(MediationInfo::GetInterstitialInformation());
  EXPECT_FALSE(MediationInfo::GetAvailableAdsInformation());
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors[0].rfind("MediationInfo: ", 0), 0u) << errors[0];
}

}  // namespace
