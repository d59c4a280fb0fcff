/*
 * Checks what callers get from the static Device functions while the headless backend answers
 * them, then checks the Linux backend on its own. The fixture tests change fields on the null
 * backend or on Application and read the result back through Device, running frames where an
 * answer comes later. Both hold process-wide state, so the fixture resets the backend before and
 * after each test. The Linux tests need no fixture: they call the static parsers with fixed text,
 * or query a local backend object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/device/Device.h"
#include "engine/device/LinuxDeviceBackend.h"
#include "engine/device/NullDeviceBackend.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;

namespace {

class DeviceTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Passing null selects the headless backend, which the tests then reach through
    // Device::NullBackend().
    Device::SetBackend(nullptr);
  }
  void TearDown() override {
    Device::SetBackend(nullptr);
    // A test below sets this static to NotReachable; without the reset, later tests in the same
    // process would start offline.
    Application::internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    EngineTest::TearDown();
  }
};

}  // namespace

TEST_F(DeviceTest, NullBackendGivesItsDocumentedValues) {
  EXPECT_EQ(Device::DeviceName(), "Horde Headless");
  EXPECT_EQ(Device::OperatingSystem(), "Linux (headless)");
  EXPECT_EQ(Device::DeviceModel(), "Virtual Device");
  EXPECT_EQ(Device::SystemMemorySize(), 4096);
  EXPECT_EQ(Device::TimeZoneOffsetHours(), 0);
  EXPECT_EQ(Device::ScreenWidth(), 1080);
  EXPECT_EQ(Device::ScreenHeight(), 1920);
  EXPECT_EQ(Device::SystemLanguage(), "English");
  EXPECT_EQ(Device::Version(), Application::version);
  EXPECT_EQ(Device::Identifier(), Application::identifier);

  // Changed while the backend is already in place, so the next call must return the current value,
  // not one saved earlier.
  Application::internetReachability = NetworkReachability::NotReachable;  // "net off"
  EXPECT_EQ(Device::InternetReachability(), NetworkReachability::NotReachable);
}

TEST_F(DeviceTest, AdvertisingIdIsUnsupportedByDefaultAndArrivesNextFrameWhenSet) {
  int calls = 0;
  std::string id;
  auto cb = [&](const std::string& adId, bool tracking, const std::string& error) {
    ++calls;
    id = adId;
    EXPECT_TRUE(tracking);
    EXPECT_TRUE(error.empty());
  };
  EXPECT_FALSE(Device::RequestAdvertisingIdentifierAsync(cb));
  // Gives a wrongly queued callback two frames in which to show up, since a refused request must
  // stay silent.
  Frames(2);
  EXPECT_EQ(calls, 0) << "unsupported: never called back";

  Device::NullBackend()->SetAdvertisingId("38400000-8cf0-11bd-b23e-10b96e40000d");
  EXPECT_TRUE(Device::RequestAdvertisingIdentifierAsync(cb));
  // An accepted request returns before its answer arrives: the count is still 0 here and becomes 1
  // after one frame.
  EXPECT_EQ(calls, 0) << "never inside the request";
  Frames(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(id, "38400000-8cf0-11bd-b23e-10b96e40000d");
  // The refused request counts too: one refused and one accepted make 2.
  EXPECT_EQ(Device::NullBackend()->advertisingIdRequests(), 2);
}

TEST_F(DeviceTest, TimeZoneOffsetKeepsWholeHoursTowardZero) {
  struct Case {
    int minutes;
    int hours;
  };
  // Fractions are dropped, not rounded: 345 minutes is 5.75 hours and gives 5. Negative offsets
  // show the direction: -210 is -3.5 hours and gives -3, where rounding down would give -4.
  for (Case c : {Case{0, 0}, Case{330, 5}, Case{345, 5}, Case{-180, -3}, Case{-210, -3},
                 Case{-30, 0}, Case{840, 14}, Case{-720, -12}}) {
    Device::NullBackend()->utcOffsetMinutes = c.minutes;
    EXPECT_EQ(Device::TimeZoneOffsetHours(), c.hours) << c.minutes << " minutes";
  }
}

TEST_F(DeviceTest, InstallingABackendSetsTheApplicationLanguage) {
  auto backend = std::make_unique<NullDeviceBackend>();
  // Set before the install, because the test expects SetBackend itself to bring
  // Application::systemLanguage up to date. The move then leaves `backend` empty.
  backend->systemLanguage = "German";
  Device::SetBackend(std::move(backend));
  EXPECT_EQ(Application::systemLanguage, "German");
  EXPECT_EQ(Device::SystemLanguage(), "German");
  Device::SetBackend(nullptr);
  EXPECT_EQ(Application::systemLanguage, "English");
}

TEST(LinuxDeviceBackendTest, ParsesMeminfoAndLocales) {
  // The kB figure is divided by 1024 and the fraction dropped: 24680640 / 1024 is 24102.19, so
  // 24102. Text without a MemTotal entry gives 0.
  EXPECT_EQ(LinuxDeviceBackend::ParseMemTotalMB("MemTotal:       24680640 kB\nMemFree: 1 kB\n"),
            24102);
  EXPECT_EQ(LinuxDeviceBackend::ParseMemTotalMB("MemFree: 1 kB\n"), 0);
  EXPECT_EQ(LinuxDeviceBackend::ParseMemTotalMB(""), 0);
  // The language part decides, with or without a region's encoding suffix. "C" and "POSIX" count
  // as English, while an unlisted code gives "Unknown".
  EXPECT_EQ(LinuxDeviceBackend::LanguageFromLocale("de_DE.UTF-8"), "German");
  EXPECT_EQ(LinuxDeviceBackend::LanguageFromLocale("pt_BR"), "Portuguese");
  EXPECT_EQ(LinuxDeviceBackend::LanguageFromLocale("C.UTF-8"), "English");
  EXPECT_EQ(LinuxDeviceBackend::LanguageFromLocale("POSIX"), "English");
  EXPECT_EQ(LinuxDeviceBackend::LanguageFromLocale("xx_YY"), "Unknown");
}

TEST(LinuxDeviceBackendTest, ReadsThisMachine) {
  LinuxDeviceBackend machine;
  // Real values differ between machines, so these checks ask only for plausible ones.
  EXPECT_GT(machine.SystemMemorySize(), 0);
  EXPECT_FALSE(machine.DeviceName().empty());
  EXPECT_NE(machine.OperatingSystem().find("Linux"), std::string::npos);
  EXPECT_FALSE(machine.DeviceModel().empty());
  EXPECT_FALSE(machine.RequestAdvertisingIdentifierAsync(nullptr));
  int offset = machine.UtcOffsetMinutes();
  // Time zones run from UTC-12 to UTC+14, which is -720 to 840 minutes.
  EXPECT_GE(offset, -12 * 60);
  EXPECT_LE(offset, 14 * 60);
}
