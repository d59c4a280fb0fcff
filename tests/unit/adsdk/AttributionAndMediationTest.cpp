/*
 * Drives the attribution event log and the mediation info strings through static calls. Sent
 * events are held until a take call hands them over and empties the log, while the info strings
 * follow the ad network's readiness, so the tests change that readiness and ask again. This state
 * outlives a single test, so the fixture resets the runtime on both sides of each one.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/AttributionEvents.h"
#include "engine/adsdk/MediationInfoProvider.h"
#include "engine/core/Runtime.h"

namespace {

using engine::AdKind;
using engine::AdNetwork;
using engine::AttributionEvents;
using engine::MediationInfoProvider;

class AdServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
};

TEST_F(AdServicesTest, AttributionEventsAreRecordedUntilTaken) {
  AttributionEvents::SendEvent("af_ad_opened_video", {{"af_type", "VIDEO"}});
  AttributionEvents::SendEvent("af_ad_complete_video", {{"af_type", "VIDEO"}});
  auto taken = AttributionEvents::TakeRecordedEvents();
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0].name, "af_ad_opened_video");
  EXPECT_EQ(taken[1].values.at("af_type"), "VIDEO");
  EXPECT_EQ(
      taken[0].ToJson(),
      engine::Json::parse(
          R"({"kind":"attribution","name":"af_ad_opened_video","values":{"af_type":"VIDEO"}})"));
  EXPECT_TRUE(AttributionEvents::TakeRecordedEvents().empty());

  // Events that nobody took must not survive a runtime reset. RecordedEvents is the reading call
  // here, so the emptiness comes from the reset and not from a take.
  AttributionEvents::SendEvent("x", {});
  engine::Runtime::Get().Reset();
  EXPECT_TRUE(AttributionEvents::RecordedEvents().empty());
}

TEST_F(AdServicesTest, AttributionRecordKeepsTheNewestWhenFull) {
  // Five events more than fit: e0 to e4 are pushed out, so the oldest one left is e5 and the last
  // has index kMaxRecorded + 4.
  for (size_t i = 0; i < AttributionEvents::kMaxRecorded + 5; ++i)
    AttributionEvents::SendEvent("e" + std::to_string(i), {});
  auto taken = AttributionEvents::TakeRecordedEvents();
  ASSERT_EQ(taken.size(), AttributionEvents::kMaxRecorded);
  EXPECT_EQ(taken.front().name, "e5");
  EXPECT_EQ(taken.back().name, "e" + std::to_string(AttributionEvents::kMaxRecorded + 4));
}

TEST_F(AdServicesTest, MediationInformationFollowsReadiness) {
  AdNetwork::Init("b41d07fa");
  // The third field between the ~~~ marks is the readiness flag. A rewarded video reads 1 straight
  // after Init, while an interstitial reads 0 until LoadInterstitial is called.
  EXPECT_EQ(MediationInfoProvider::GetAdsInformation(),
            R"(0~~~StandIn~~~1~~~{"placementId":"DefaultRewardedVideo"})");
  EXPECT_EQ(MediationInfoProvider::GetInterstitialInformation(),
            R"(0~~~StandIn~~~0~~~{"placementId":"DefaultInterstitial"})");
  AdNetwork::LoadInterstitial();
  AdNetwork::Control().SetAvailable(AdKind::RewardedVideo, false);
  EXPECT_EQ(MediationInfoProvider::GetAdsInformation(),
            R"(0~~~StandIn~~~0~~~{"placementId":"DefaultRewardedVideo"})");
  EXPECT_EQ(MediationInfoProvider::GetInterstitialInformation(),
            R"(0~~~StandIn~~~1~~~{"placementId":"DefaultInterstitial"})");
  // Showing uses the load up, yet the network serving the advert on screen still reads ready.
  ASSERT_TRUE(AdNetwork::ShowInterstitial());
  EXPECT_FALSE(AdNetwork::IsInterstitialReady());
  EXPECT_EQ(MediationInfoProvider::GetInterstitialInformation(),
            R"(0~~~StandIn~~~1~~~{"placementId":"DefaultInterstitial"})");
}

TEST_F(AdServicesTest, MediationInformationOverrideAndAbsence) {
  MediationInfoProvider::SetInformation(AdKind::RewardedVideo, "fixed");
  EXPECT_EQ(MediationInfoProvider::GetAdsInformation(), "fixed");
  // nullopt lifts the override, so the text fixed above is no longer returned.
  MediationInfoProvider::SetInformation(AdKind::RewardedVideo, std::nullopt);
  EXPECT_NE(MediationInfoProvider::GetAdsInformation(), "fixed");
  // Absence makes both getters throw instead of returning an empty string, so a caller has to be
  // ready for the exception. The reset below brings the provider back.
  MediationInfoProvider::SetPresent(false);
  EXPECT_THROW(MediationInfoProvider::GetAdsInformation(), std::runtime_error);
  EXPECT_THROW(MediationInfoProvider::GetInterstitialInformation(), std::runtime_error);
  engine::Runtime::Get().Reset();
  EXPECT_NO_THROW(MediationInfoProvider::GetAdsInformation());
}

}  // namespace
