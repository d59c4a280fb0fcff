/*
 * Carries one run of the game from the parsed options to an exit code. Run calls Boot, which fills
 * the engine's global settings before the first scene opens, then requests a level if one was
 * given and steps the game through RunHeadless or a desktop window. A windowed scenario also goes
 * through RunHeadless, which the window calls back with its capture function. RunHeadless picks
 * the first mode that fits: campaign, autoplay without a script, plain stepping, then scenario.
 * Whichever mode ran, Run then quits the runtime and closes the stored settings, in that order.
 */
#include "app/HordeApp.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "app/autoplay/AutoplayBot.h"
#include "app/autoplay/CampaignRunner.h"
#include "app/autoplay/WorldHash.h"
#include "app/driver/ScenarioDriver.h"
#ifdef HORDE_HAS_DESKTOP
#include "app/desktop/DesktopApp.h"
#endif
#include "content/scenes/GameScenes.h"
#include "engine/adsdk/AdNetwork.h"
#include "engine/adsdk/AttributionEvents.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UIQuery.h"
#include "game/foundation/DifficultyIndex.h"
#include "game/foundation/NavigateScene.h"
#include "game/level/LevelLaunch.h"
#include "game/menus/CanvasStart.h"
#include "game/net/LogManager.h"
#include "game/net/NetLauncher.h"
#include "game/net/NetManager.h"
#include "game/world/WorldCensus.h"

namespace horde {

using engine::Application;
using engine::Json;

bool HordeApp::Boot() {
  Application::isHeadless = options_.headless;
  CanvasStart::developerMode = options_.dev;
  Application::persistentDataPath = options_.dataDir;
  // With an error code the call reports failure instead of throwing, and a folder that already
  // exists is no error. A failure is logged and the boot goes on.
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  if (ec)
    engine::Debug::LogError("Cannot create the data folder " + options_.dataDir + ": " +
                            ec.message());
  // The optional is tested, not its value, so --seed 0 is a real seed and gives a repeatable
  // sequence.
  engine::Random::InitState(options_.seed ? *options_.seed : std::random_device{}());
  if (options_.seed) DADav::LogManager::SeedAdsSessionIds(*options_.seed);
  DADav::NetLauncher::defaultUri = options_.server;
  DADav::NetLauncher::offline = options_.offline;
  engine::PlayerPrefs::Open(options_.dataDir);  // a failure is logged; the game runs on defaults
  content::RegisterGameScenes();
  content::OpenFirstScene();
  // The bot's object survives scene changes, so one pointer serves the whole run. Without autoplay
  // it stays null, which RunHeadless tests.
  if (options_.autoplay) bot_ = AutoplayBot::Create();
  return true;
}

// As the level window's play button, once the loading scene's managers have started.
bool HordeApp::StartLevelFromCommandLine() {
  // Run calls this only when a level was given, so the optional holds a value. The range is
  // checked on the int, before it is narrowed to int16_t.
  const int level = *options_.level;
  if (level < 0 || level > 19) {
    std::cerr << "horde: --level " << level << " is outside 0 to 19" << std::endl;
    return false;
  }
  DifficultyIndex difficulty = DifficultyIndex::Easy;
  // The parser admits just three names, so what is left over here is Easy.
  if (options_.difficulty == "Normal")
    difficulty = DifficultyIndex::Normal;
  else if (options_.difficulty == "Hard")
    difficulty = DifficultyIndex::Hard;
  LevelLaunch::Request(static_cast<int16_t>(level), difficulty);
  return true;
}

namespace {

Json Position(const std::optional<engine::Vector3>& p) {
  // A missing position becomes JSON null, so the key stays in the dump; a point (1, 2, 3) becomes
  // [1, 2, 3].
  if (!p) return nullptr;
  return Json::array({p->x, p->y, p->z});
}

// A level's world: present while a leader is in the scene.
Json WorldJson() {
  const WorldCensus c = WorldCensus::Take();
  if (!c.leader) return nullptr;
  Json w;
  w["leader"] = Position(c.leader);
  w["camera"] = Position(c.camera);
  w["zombies"] = c.zombies;
  w["humans"] = c.humans;
  w["stunnedHumans"] = c.stunnedHumans;
  w["soldiers"] = c.soldiers;
  w["cars"] = c.cars;
  w["policeCars"] = c.policeCars;
  w["meteors"] = c.meteors;
  w["houses"] = c.houses;
  // Made an array up front, so a level without mission points dumps [] and not null.
  Json points = Json::array();
  for (const WorldCensus::MissionPoint& m : c.missionPoints)
    points.push_back({{"name", m.name},
                      {"position", Json::array({m.position.x, m.position.y, m.position.z})},
                      {"state", m.state},
                      {"load", m.load},
                      {"capacity", m.capacity},
                      {"indicator", m.indicator}});
  w["missionPoints"] = points;
  return w;
}

}  // namespace

Json HordeApp::Dump() const {
  Json d;
  d["scene"] = engine::SceneManager::GetActiveScene().name;
  d["time"] = engine::Time::time;
  d["timeScale"] = engine::Time::timeScale;
  d["texts"] = engine::UIQuery::TextsJson();
  d["buttons"] = engine::UIQuery::ButtonsJson();
  // Made an object up front, so an empty store dumps {} and not null.
  Json store = Json::object();
  for (const auto& [key, value] : engine::PlayerPrefs::All()) {
    // Whatever is not an int is read as a string. A further type in the stored variant needs its
    // own branch, as std::get would throw on it.
    if (const int* i = std::get_if<int>(&value))
      store[key] = *i;
    else
      store[key] = std::get<std::string>(value);
  }
  d["store"] = store;
  // Attribution events come first, then those of NetManager, so the order in the array is by
  // source and not by time.
  Json events = Json::array();
  for (const auto& e : engine::AttributionEvents::TakeRecordedEvents())
    events.push_back(e.ToJson());
  for (const auto& e : DADav::NetManager::TakeSentEvents()) events.push_back(e.ToJson());
  d["events"] = events;
  // Outside a level the key is left out altogether.
  if (Json world = WorldJson(); !world.is_null()) d["world"] = world;
  return d;
}

void HordeApp::PrintAutoplaySummary() const {
  // Needs a bot. Its record is replaced only when a new level controller appears, so the figures
  // still stand once the end scene has loaded. A requirement of 0 is never cleared: 0/0 prints
  // "not cleared", 30/30 "cleared".
  const AutoplayBot::Run& r = bot_->run();
  std::cout << "autoplay: level " << r.level << " mission " << r.mission << " reached " << r.reached
            << "/" << r.require << " timeLeft " << r.timeLeftAtRequirement
            << (r.reached >= r.require && r.require > 0 ? " cleared" : " not cleared")
            << " scene \"" << engine::SceneManager::GetActiveScene().name << "\" hash "
            << WorldHash::Hex(WorldHash::Compute()) << std::endl;
}

int HordeApp::RunHeadless(std::function<std::string(const std::string&)> screenshot) {
  engine::Runtime& rt = engine::Runtime::Get();
  // Tested first, so a campaign ignores --script and --run-seconds.
  if (options_.campaign) {
    DifficultyIndex difficulty = DifficultyIndex::Easy;
    if (options_.difficulty == "Normal") difficulty = DifficultyIndex::Normal;
    if (options_.difficulty == "Hard") difficulty = DifficultyIndex::Hard;
    // The bot exists here because ParseOptions turns autoplay on for a campaign and Boot then
    // creates it.
    CampaignRunner campaign(bot_, difficulty);
    const bool won = campaign.Run(std::cout);
    std::cout << "campaign: " << (won ? "won" : "not won") << " at " << options_.difficulty
              << " in " << campaign.rows().size() << " runs" << std::endl;
    // 2 tells a campaign that was played but not won from the 1 of an unreadable or faulty
    // scenario.
    return won ? 0 : 2;
  }
  if (options_.script.empty() && bot_) {
    // Until the level has ended (or the given time has passed), then what the bot achieved.
    const double limit = options_.runSeconds ? *options_.runSeconds : kAutoplayLimitSeconds;
    // Measured in unscaled time, since pop-ups stop the game time and the limit would then never
    // come. Started at 5 s with --run-seconds 60, the loop ends at the first step that reaches 65
    // s.
    const double end = engine::Time::unscaledTimeAsDouble + limit;
    bool played = false;
    while (!rt.HasQuit() && engine::Time::unscaledTimeAsDouble < end) {
      rt.Step();
      const std::string& scene = engine::SceneManager::GetActiveScene().name;
      if (scene == NavigateScene::GAME_LEVEL_1_SCENE || scene == NavigateScene::GAME_LEVEL_2_SCENE)
        played = true;
      // The end scene counts only after a level scene was seen. With --run-seconds the bot plays
      // on past it until the time is up.
      if (played && !options_.runSeconds && scene == NavigateScene::END_GAME_SCENE) break;
    }
    PrintAutoplaySummary();
    // The code is 0 whether or not the level was cleared; only the summary line tells.
    return 0;
  }
  if (options_.script.empty()) {
    if (options_.runSeconds) {
      rt.RunFor(*options_.runSeconds);
    } else {
      std::cerr << "horde: running headless without a script; stop with Ctrl-C" << std::endl;
      while (!rt.HasQuit()) rt.Step();
    }
    return 0;
  }
  // The parser has checked that the file exists, but opening it can still fail.
  std::ifstream in(options_.script);
  if (!in) {
    std::cout << "FAIL: cannot read the scenario " << options_.script << std::endl;
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = driver::ParseScenario(text.str());
  // The whole text is parsed before the first command runs, so a fault near its end stops the run
  // before any step.
  if (!parsed.error.empty()) {
    std::cout << "FAIL: " << options_.script << ": " << parsed.error << std::endl;
    return 1;
  }
  driver::DriverHooks hooks;
  hooks.net = [](bool on) {
    Application::internetReachability =
        on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
           : engine::NetworkReachability::NotReachable;
  };
  // Capturing this is fine because the driver lives and runs inside this call.
  hooks.dump = [this] { return Dump(); };
  hooks.ad = [](const std::vector<std::string>& args) {
    return engine::AdNetwork::Control().ParseCommand(args);
  };
  hooks.tap = [](const std::string& label) { return engine::UIQuery::Tap(label); };
  hooks.readText = [](const std::string& path) { return engine::UIQuery::ReadText(path); };
  hooks.readFill = [](const std::string& path) { return engine::UIQuery::ReadFill(path); };
  hooks.joystick = [](float x, float y) {
    // Looked up on each command, since a scene change can replace the stick. Without one the
    // command only warns and the scenario goes on.
    if (auto* stick = engine::GameObject::FindObjectOfType<engine::Joystick>())
      stick->SetValue(engine::Vector2(x, y));
    else
      engine::Debug::LogWarning("joystick: no joystick in the active scene");
  };
  // Stays empty when there is no window to capture.
  hooks.screenshot = std::move(screenshot);
  driver::ScenarioDriver driver(hooks, std::cout);
  return driver.Run(parsed.commands);
}

int HordeApp::Run() {
  if (!Boot()) return 1;
  // A refused level ends a headless run with 1; with a window the game goes on without the level.
  if (options_.level && !StartLevelFromCommandLine() && options_.headless) return 1;
  int code = 0;
  if (options_.headless) {
    code = RunHeadless();
  } else {
#ifdef HORDE_HAS_DESKTOP
    if (options_.script.empty()) {
      code = DesktopApp().Run();
    } else {
      // The scenario steps the virtual clock; the window shows it and `screenshot` saves it.
      auto windowed = DesktopApp().RunScenario(
          [this](DesktopApp::Capture capture) { return RunHeadless(std::move(capture)); });
      // An empty result means no window could be had, which is different from a scenario that ran
      // and returned 0.
      if (windowed) {
        code = *windowed;
      } else {
        std::cerr << "horde: no window; running the scenario without it" << std::endl;
        code = RunHeadless();
      }
    }
#else
    std::cerr << "horde: the desktop window is not built yet; use --headless" << std::endl;
    code = RunHeadless();
#endif
  }
  // A run that ends without the game quitting (a script's end, --run-seconds) still tears the
  // world down, so no component or routine outlives it.
  engine::Runtime::Get().Quit();
  // Closed after the teardown, so components that end during Quit still find the store open.
  engine::PlayerPrefs::Close();
  return code;
}

}  // namespace horde
