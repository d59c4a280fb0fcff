// The account identity, the stored remote configuration, the handshake's query, and the
// launcher that starts the link.
#include <gtest/gtest.h>

#include <string>

#include "engine/adsdk/AdNetwork.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ads/IronSourceManager.h"
#include "game/net/AccountManager.h"
#include "game/net/NetLauncher.h"
#include "game/net/RemoteConfigManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;

namespace {
// Adds nothing to NetTest; it gives these tests their own suite name on the shared fixture.
class AccountTest : public NetTest {};
}  // namespace

// Each accessor reads when called without an argument and stores when given one. Before anything
// is stored the code reads as -1 and the other values are absent, not empty.
TEST_F(AccountTest, AFreshInstallHasNoIdentityAndACodeLastsAcrossRuns) {
  EXPECT_EQ(AccountManager::Instance().Code(), -1);
  EXPECT_FALSE(AccountManager::Instance().DeviceId().has_value());
  EXPECT_FALSE(AccountManager::Instance().FcmToken().has_value());
  EXPECT_FALSE(AccountManager::Instance().Country().has_value());
  AccountManager::Instance().Code(57);
  AccountManager::Instance().DeviceId("UnSupported");
  AccountManager::Instance().Country("VN");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("tvsdk_key_code", 0), 57);
  EXPECT_EQ(engine::PlayerPrefs::GetString("tvsdk_key_device_id", ""), "UnSupported");
  EXPECT_EQ(engine::PlayerPrefs::GetString("tvsdk_key_country", ""), "VN");
  // Starts a new run over the same stored preferences, so the values read below come from storage
  // and not from memory.
  NewRun();
  EXPECT_EQ(AccountManager::Instance().Code(), 57);
  EXPECT_EQ(AccountManager::Instance().DeviceId(), "UnSupported");
}

TEST_F(AccountTest, PlatformIsIosOnlyOnAnIphone) {
  EXPECT_EQ(AccountManager::Instance().Platform(), "android");
  engine::Application::platform = engine::RuntimePlatform::IPhonePlayer;
  EXPECT_EQ(AccountManager::Instance().Platform(), "ios");
}

TEST_F(AccountTest, RemoteConfigFirstReadStoresTheDefault) {
  // The read itself has a side effect: finding nothing stored, it writes the default back, which
  // the next lines look for.
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 0.0f);
  auto stored = engine::Json::parse(engine::PlayerPrefs::GetString("tarvo_sc_remote_config", ""));
  // Both sides are parsed first, so spacing in the stored text does not matter.
  EXPECT_EQ(stored, engine::Json::parse(R"({"coinUpdateLevelBase":0})"));

  RemoteConfigManager::Config(RemoteConfigData{2.5f});
  NewRun();
  EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 2.5f);
}

TEST_F(AccountTest, AnUnreadableStoredRemoteConfigIsReplacedByTheDefault) {
  // Three ways to be unreadable: not JSON at all, valid JSON that is not an object, and the right
  // member with a value of the wrong type.
  for (const char* text : {"not json", "[1,2]", R"({"coinUpdateLevelBase":"lots"})"}) {
    // A new run for each text makes the configuration be read again from the preferences instead
    // of reusing the one from the pass before.
    NewRun();
    engine::PlayerPrefs::SetString("tarvo_sc_remote_config", text);
    EXPECT_FLOAT_EQ(RemoteConfigManager::Config().coinUpdateLevelBase, 0.0f) << text;
    EXPECT_EQ(engine::Json::parse(engine::PlayerPrefs::GetString("tarvo_sc_remote_config", "")),
              engine::Json::parse(R"({"coinUpdateLevelBase":0})"));
  }
}

TEST_F(AccountTest, HandshakeQueryDescribesTheClient) {
  struct Case {
    int offsetMinutes;
    const char* timezone;
  };
  // The offset is sent in whole hours, cut towards zero: 330 minutes is 5.5 hours and gives 5,
  // -210 is -3.5 and gives -3 rather than -4, and 765 is 12.75 and gives 12.
  for (Case c :
       {Case{330, "5"}, Case{-180, "-3"}, Case{-210, "-3"}, Case{0, "0"}, Case{765, "12"}}) {
    Device().utcOffsetMinutes = c.offsetMinutes;
    EXPECT_EQ(NetManager::BuildQuery().at("timezone"), c.timezone) << c.offsetMinutes;
  }
  engine::Application::version = "1.2.3";
  auto q = NetManager::BuildQuery();
  EXPECT_EQ(q.at("version"), "1.2.3");
  EXPECT_EQ(q.at("platform"), "android");
  EXPECT_EQ(q.at("language"), "English");
  // A client without an account still sends its code, as -1.
  EXPECT_EQ(q.at("code"), "-1");
  // Timezone, version, platform, language and code make up the whole query; a new member must be
  // added to this test.
  EXPECT_EQ(q.size(), 5u);
  AccountManager::Instance().Code(57);
  // The query is built afresh on each call, so a code stored later shows up at once.
  EXPECT_EQ(NetManager::BuildQuery().at("code"), "57");
  // The version is static and outlives the test, so it is put back for the ones that follow.
  engine::Application::version = "0.1.0";
}

TEST_F(AccountTest, LauncherStartsTheLinkAndStoresTheAdvertisingId) {
  engine::SceneManager::CreateActiveScene("Boot");
  Device().SetAdvertisingId("ad-id-77");
  // Must be set before the first Instance() call, since the launcher takes its address from here
  // when it is created.
  NetLauncher::defaultUri = "http://127.0.0.1:9/publish/";  // nothing listens there
  NetLauncher* launcher = NetLauncher::Instance();
  EXPECT_EQ(launcher->uri, "http://127.0.0.1:9/publish/");
  engine::Runtime::Get().Step();
  engine::Runtime::Get().Step();
  EXPECT_TRUE(Logged("Start Connect With: http://127.0.0.1:9/publish/"));
  ASSERT_TRUE(NetManager::HasInstance());
  EXPECT_EQ(NetManager::Instance().uri, "http://127.0.0.1:9/publish/");
  // The link object exists as soon as the launcher has started it, even though nothing answers and
  // the client stays offline.
  EXPECT_NE(NetManager::Instance().manager, nullptr);
  EXPECT_EQ(AccountManager::Instance().DeviceId(), "ad-id-77");
  EXPECT_FALSE(NetManager::Instance().IsOnline());
  // Restores the static address for later tests.
  NetLauncher::defaultUri = NetLauncher::kDefaultUri;
}

TEST_F(AccountTest, OfflineLauncherOpensNoLink) {
  engine::SceneManager::CreateActiveScene("Boot");
  NetLauncher::offline = true;
  NetLauncher::Instance();
  engine::Runtime::Get().Step();
  // Passes if there is no manager or if it holds no link. HasInstance is asked first so that the
  // check does not call Instance() needlessly.
  EXPECT_FALSE(NetManager::HasInstance() && NetManager::Instance().manager);
  EXPECT_FALSE(Logged("Start Connect With"));
  NetLauncher::offline = false;
}

TEST_F(AccountTest, OfferwallGetsTheStoredAccountCodeNotMinusOne) {
  // The boot order: the ad manager is created before the launcher.
  TarvoSDK::Advertising::IronSourceManager::SetAccountCodeSource(nullptr);
  // Written straight to the preferences, as if an earlier run had stored the account.
  engine::PlayerPrefs::SetInt(AccountManager::KeyCode, 57);
  engine::SceneManager::CreateActiveScene("Boot");
  NetLauncher::offline = true;
  // The ad manager starts here with no source for the code. The launcher, created next, has to
  // supply it, even offline.
  TarvoSDK::Advertising::IronSourceManager::Instance();
  NetLauncher::Instance();
  engine::Runtime::Get().Step();
  NetLauncher::offline = false;
  EXPECT_EQ(engine::AdNetwork::OfferwallCustomParams().at("code"), "57");
}

TEST_F(AccountTest, WithoutAnAdvertisingIdTheDeviceIdIsUnsupported) {
  // Nothing listens at this address, so reconnection is turned off to keep the failed link from
  // trying again.
  NetManager::Instance().clientOptions.reconnection = false;
  NetManager::Instance().Start("http://127.0.0.1:9/publish/");
  // No frame is stepped before this check: Start stores the fallback id before it returns.
  EXPECT_EQ(AccountManager::Instance().DeviceId(), "UnSupported");
}
