#pragma once
// Shared by the level tests: an empty world and in-memory store, the shipped data tables, the
// managers and the navigator started as the loading scene starts them, the network reachable
// and the stand-in ad network at its defaults (both kinds available, 2 s adverts watched to
// the end). A level is the HUD of BuildLevelHud beside a bare leader, built straight into the
// active scene "Level 1"; the other scenes are empty stand-ins whose loads are counted.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "content/scenes/LevelHudBuilder.h"
#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/AttributionEvents.h"
#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UIQuery.h"
#include "game/ads/IronSourceManager.h"
#include "game/ads/WatchAds.h"
#include "game/data/Deserializer.h"
#include "game/data/ResourceHandler.h"
#include "game/foundation/LoadingSceneBuilder.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/foundation/Tag.h"
#include "game/level/CanvasLevel.h"
#include "game/level/PopUpInGame.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/DifficultHandler.h"
#include "game/progress/ProgressManagers.h"
#include "game/progress/ScoreHandler.h"
#include "game/world/TargetController.h"

class LevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Application::targetFrameRate = 60;
    engine::Application::internetReachability =
        engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    engine::SceneManager::CreateActiveScene("Boot");
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/content/data/tables.json");
    engine::Random::InitState(3);
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
    });
    for (const char* scene : {"Start Scene", "Level 1", "Level 2", "End Game Scene"})
      engine::SceneManager::RegisterScene(scene, [] {});
    loadToken = engine::SceneManager::sceneLoaded().Subscribe(
        std::function<void(engine::Scene)>([this](engine::Scene s) { ++loads[s.name]; }));

    BuildNavigateScene();
    CreateProgressManagers();
    TarvoSDK::Advertising::IronSourceManager::Instance();
    Frames(2);  // start-ups ran; the ad network's first events passed
    engine::AttributionEvents::TakeRecordedEvents();
  }
  void TearDown() override {
    engine::SceneManager::sceneLoaded().Unsubscribe(loadToken);
    engine::Runtime::Get().Reset();
    engine::PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    engine::Debug::SetSink(nullptr);
    engine::Application::targetFrameRate = 60;
  }

  // Level values as a selected difficulty and a reset run leave them; the tutorial seen.
  void PrepareRun(int16_t gameTime = 120, int16_t bonus = 30, int16_t require = 20,
                  int16_t collected = 0) {
    DifficultHandler::Instance()->GameTime = gameTime;
    DifficultHandler::Instance()->AdsBonusTime = bonus;
    ScoreHandler::Instance()->MissionRequireValue = require;
    ScoreHandler::Instance()->MissionValueCollector = collected;
    DataInGameHandler::Instance()->IsTutorialPlayed = true;
    DataInGameHandler::Instance()->SetIDLevelToPlay(0);
  }

  // The level scene, started (CanvasLevel::Start has run).
  CanvasLevel* StartLevel() {
    engine::SceneManager::CreateActiveScene("Level 1");
    engine::GameObject* leader = engine::GameObject::Create("Rozidor");
    leader->tag = Tag::TAG_Rozidor;
    target = leader->AddComponent<TargetController>();
    level = content::BuildLevelHud();
    Frames(1);
    return level;
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  static void RunFor(double seconds) { engine::Runtime::Get().RunFor(seconds); }

  // Steps frames until the timer reads `text`; fails after `limit` seconds of real time.
  bool RunUntilTime(const std::string& text, double limit = 200.0) {
    const double end = engine::Time::unscaledTimeAsDouble + limit;
    while (Text("CanvasLevel/txtTime") != text) {
      if (engine::Time::unscaledTimeAsDouble > end) return false;
      engine::Runtime::Get().Step();
    }
    return true;
  }

  static std::string Text(const std::string& path) {
    return engine::UIQuery::ReadText(path).value_or("<hidden>");
  }
  static std::string RawText(const std::string& path) {
    return engine::UIQuery::ReadRawText(path).value_or("<hidden>");
  }
  static bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeInHierarchy();
  }
  static bool Tap(const std::string& label) { return engine::UIQuery::Tap(label); }
  static int Played(const char* sound) {
    return engine::AudioManager::NullBackend()->CountOf(sound);
  }
  static bool TweenPlaying(const char* id) {
    bool playing = false;
    engine::TweenManager::Get().ForEach([&](engine::Tween& t) {
      if (t.id() == id && t.IsPlaying()) playing = true;
    });
    return playing;
  }
  // Interstitials put on screen since the last call.
  static int InterstitialsOpened() {
    int n = 0;
    for (const auto& e : engine::AttributionEvents::TakeRecordedEvents())
      if (e.name == "af_ad_opened_fullscreen") ++n;
    return n;
  }

  CanvasLevel* level = nullptr;
  TargetController* target = nullptr;
  std::map<std::string, int> loads;
  std::vector<std::string> errors;
  int loadToken = 0;
};
