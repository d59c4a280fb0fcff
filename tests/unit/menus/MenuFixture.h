/*
 * Gives each menu test a clean engine and a small set of helpers that drive the game through its
 * visible interface. SetUp resets the runtime and the stored preferences and starts collecting log
 * lines; a test then calls Boot, which loads the data tables and steps to the start menu, and goes
 * on with taps, simulated time and text reads. Runtime, storage, log sink and offline flag are
 * shared by the whole process, so TearDown clears them for the next test. Boot may be called again
 * within a test, and does not itself delete stored preferences.
 */
#pragma once
// Shared by the menu tests: the game booted as the app boots it (the real scenes registered,
// the loading scene first, the shipped data tables, an in-memory store unless a test opens a
// folder), the network reachable and the stand-in ad network at its defaults (both kinds
// available, 2 s adverts watched to the end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/scenes/GameScenes.h"
#include "engine/adsdk/AdNetwork.h"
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
#include "engine/ui/Text.h"
#include "engine/ui/UIQuery.h"
#include "game/data/Deserializer.h"
#include "game/data/ResourceHandler.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/ObserverListener.h"
#include "game/menus/CanvasStart.h"
#include "game/net/NetLauncher.h"
#include "game/progress/DataInGameHandler.h"
#include "game/progress/LevelHandler.h"
#include "game/progress/ScoreHandler.h"

class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::Application::targetFrameRate = 60;
    Net(true);
    DADav::NetLauncher::offline = true;
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    // The sink captures this fixture, so it must not outlive it; TearDown removes it. Log types
    // other than Error and Warning are not collected.
    engine::Debug::SetSink([this](engine::LogType type, const std::string& line) {
      if (type == engine::LogType::Error) errors.push_back(line);
      if (type == engine::LogType::Warning) warnings.push_back(line);
    });
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::PlayerPrefs::Close();
    engine::PlayerPrefs::DeleteAll();
    Deserializer::Clear();
    ResourceHandler::SetDataPath("");
    // Removed after the reset and the clearing, so that lines logged by those steps still reach
    // live vectors.
    engine::Debug::SetSink(nullptr);
    CanvasStart::developerMode = false;
    DADav::NetLauncher::offline = false;
  }

  // A fresh process start: loading scene, then the start menu (its start-up has run).
  void Boot(const std::string& tables = HORDE_SOURCE_DIR "/content/data/tables.json") {
    engine::Runtime::Get().Reset();
    Deserializer::Clear();
    ResourceHandler::SetDataPath(tables);
    // A fixed seed makes the random draws repeat from run to run.
    engine::Random::InitState(5);
    content::RegisterGameScenes();
    content::OpenFirstScene();
    // This assertion returns from Boot alone, not from the calling test.
    ASSERT_TRUE(RunUntilScene("Start Scene"));
    Frames(2);
  }

  static void Net(bool on) {
    engine::Application::internetReachability =
        on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
           : engine::NetworkReachability::NotReachable;
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  static void RunFor(double seconds) { engine::Runtime::Get().RunFor(seconds); }
  // The limit is measured in unscaled time, so it also ends the wait while the game is paused. The
  // name is checked before the first step: if the scene is already active, no frame runs.
  static bool RunUntilScene(const std::string& name, double limit = 30.0) {
    const double end = engine::Time::unscaledTimeAsDouble + limit;
    while (engine::SceneManager::GetActiveScene().name != name) {
      if (engine::Time::unscaledTimeAsDouble > end) return false;
      engine::Runtime::Get().Step();
    }
    return true;
  }
  // Missing text becomes "<hidden>", so a test can check for absence with a plain string
  // comparison.
  static std::string Text(const std::string& path) {
    return engine::UIQuery::ReadText(path).value_or("<hidden>");
  }
  static bool Tap(const std::string& label) { return engine::UIQuery::Tap(label); }
  // Looks the button up without pressing it, so a check leaves the screen as it was.
  static bool Pressable(const std::string& label) {
    return engine::UIQuery::FindButton(label) != nullptr;
  }
  static bool Shown(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go && go->activeInHierarchy();
  }
  static int Played(const char* sound) {
    return engine::AudioManager::NullBackend()->CountOf(sound);
  }
  static CanvasStart* Start() { return engine::GameObject::FindObjectOfType<CanvasStart>(); }
  static ScoreHandler& Score() { return *ScoreHandler::Instance(); }
  static int Brains() { return Score().GetAnCurrency(CurrencyIndex::Brain); }
  static std::string Stored(const char* key) { return engine::PlayerPrefs::GetString(key); }

  std::vector<std::string> errors;
  std::vector<std::string> warnings;
};
