/*
 * Puts the global engine state into a known condition before each advertising test and cleans it
 * up afterwards. The ad manager reports to `sink` and the engine log's error lines go to `errors`,
 * so a test steps frames or runs time and then compares plain lists of strings. Both hooks lead to
 * members of the fixture, so they must be removed before it is destroyed.
 */
#pragma once
// Shared set-up of the advertising tests: an empty world, an empty in-memory store, the network
// reachable, the stand-in ad network at its defaults, and a recording ad log sink.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/adsdk/AttributionEvents.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/ads/IAdLogSink.h"
#include "game/ads/IronSourceManager.h"

// Every ad log call as one line: "LogAds RewardedVideo id|source|name|where|level",
// "UpdateLogAds Success".
class RecordingAdLogSink : public TarvoSDK::Advertising::IAdLogSink {
 public:
  void LogAds(TarvoSDK::Advertising::AdsType type, const std::string& adId,
              const std::string& adSource, const std::string& adName, const std::string& adWhere,
              int level) override {
    // An empty argument leaves nothing between its bars: id "a", no source, no name, place "gift"
    // and level 1 end in "a|||gift|1".
    calls.push_back(std::string("LogAds ") + TarvoSDK::Advertising::AdsTypeName(type) + " " + adId +
                    "|" + adSource + "|" + adName + "|" + adWhere + "|" + std::to_string(level));
  }
  void UpdateLogAds(TarvoSDK::Advertising::AdsStatus status) override {
    calls.push_back(std::string("UpdateLogAds ") + TarvoSDK::Advertising::AdsStatusName(status));
  }
  std::vector<std::string> calls;
};

class AdsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
    engine::PlayerPrefs::DeleteAll();
    engine::Application::internetReachability =
        engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::Application::platform = engine::RuntimePlatform::LinuxPlayer;
    TarvoSDK::Advertising::IronSourceManager::SetAdLogSink(&sink);
    TarvoSDK::Advertising::IronSourceManager::SetAccountCodeSource(nullptr);
    // Warnings and plain messages are dropped; only errors are kept for the test to check.
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    // Runs while both sinks are still set, so anything reported during the reset reaches live
    // members.
    engine::Runtime::Get().Reset();
    engine::Debug::SetSink(nullptr);
    TarvoSDK::Advertising::IronSourceManager::SetAdLogSink(nullptr);
    engine::PlayerPrefs::DeleteAll();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  static void RunFor(double seconds) { engine::Runtime::Get().RunFor(seconds); }
  // The attribution events since the last call, as "name af_type".
  static std::vector<std::string> Attribution() {
    std::vector<std::string> out;
    for (const auto& e : engine::AttributionEvents::TakeRecordedEvents()) {
      std::string line = e.name;
      // Each value is appended as " key=value": an event "x" with a=1 and b=2 becomes "x a=1 b=2".
      for (const auto& [k, v] : e.values) line += " " + k + "=" + v;
      out.push_back(line);
    }
    return out;
  }

  RecordingAdLogSink sink;
  std::vector<std::string> errors;
};
