// A whole level as the game plays it headless: the game boots on a fresh save, the bot plays
// level 10 (map 2, Easy unless told otherwise) through the joystick with the city's full
// population, and 120 s of level time are run. Prints the speed against real time, the slowest
// frame and the peak memory of the process.
//   bench_city_level [LEVEL] [SECONDS] [Easy|Normal|Hard]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/autoplay/AutoplayBot.h"
#include "bench/support/BenchReport.h"
#include "content/scenes/GameScenes.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/foundation/DifficultyIndex.h"
#include "game/foundation/NavigateScene.h"
#include "game/foundation/Tag.h"
#include "game/level/LevelLaunch.h"
#include "game/net/NetLauncher.h"

using Clock = std::chrono::steady_clock;

// Boots the game, waits for the level's scene, then times each frame of play. Returns 1 only if
// that scene never opens; the measured figures don't change the exit code.
int main(int argc, char** argv) {
  const int level = argc > 1 ? std::atoi(argv[1]) : 10;
  const double levelSeconds = argc > 2 ? std::atof(argv[2]) : 120.0;
  const std::string difficultyName = argc > 3 ? argv[3] : "Easy";
  // Names match exactly, so any other spelling stays Easy.
  DifficultyIndex difficulty = DifficultyIndex::Easy;
  if (difficultyName == "Normal") difficulty = DifficultyIndex::Normal;
  if (difficultyName == "Hard") difficulty = DifficultyIndex::Hard;
  // Level 9 waits for the first scene, level 10 for the second. The name must be the one the
  // launch opens, as both loops below compare against it.
  const std::string scene =
      level < 10 ? NavigateScene::GAME_LEVEL_1_SCENE : NavigateScene::GAME_LEVEL_2_SCENE;

  // The process id keeps the saves of benchmarks running at the same time apart.
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("horde-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(data);
  engine::Debug::SetPrintLevel(engine::LogType::Error);
  engine::Application::isHeadless = true;
  engine::Application::persistentDataPath = data.string();
  // A fixed seed repeats the engine's random sequence from run to run.
  engine::Random::InitState(7);
  DADav::NetLauncher::offline = true;
  engine::PlayerPrefs::Open(data.string());
  content::RegisterGameScenes();
  content::OpenFirstScene();
  // The bot is read again after the measured loop, so it has to outlive scene changes.
  AutoplayBot* bot = AutoplayBot::Create();
  LevelLaunch::Request(static_cast<int16_t>(level), difficulty);

  engine::Runtime& rt = engine::Runtime::Get();
  // The request takes effect while frames run. The limit is 30 s of the engine's unscaled clock,
  // not of wall time.
  while (engine::SceneManager::GetActiveScene().name != scene &&
         engine::Time::unscaledTimeAsDouble < 30.0)
    rt.Step();
  if (engine::SceneManager::GetActiveScene().name != scene) {
    std::printf("the level scene %s did not load\n", scene.c_str());
    return 1;
  }

  // Level time counts the seconds the level's clock ran (pop-ups stop it).
  const double startLevelTime = engine::Time::timeAsDouble;
  // This is the engine's unscaled clock too; wall time comes only from Clock.
  const double startReal = engine::Time::unscaledTimeAsDouble;
  double slowest = 0.0, total = 0.0;
  long frames = 0;
  size_t peakZombies = 0, peakHumans = 0;
  // Level time stands still during a pop-up, so the third test ends a stuck run: 120 s asked
  // allows at most 360 s unscaled. Leaving the scene also ends it.
  while (engine::Time::timeAsDouble - startLevelTime < levelSeconds &&
         engine::SceneManager::GetActiveScene().name == scene &&
         engine::Time::unscaledTimeAsDouble - startReal < levelSeconds * 3) {
    const auto t0 = Clock::now();
    rt.Step();
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    slowest = std::max(slowest, ms);
    total += ms;
    ++frames;
    // Sampling every 60th frame, outside the timed span, keeps the tag searches out of the
    // figures; a peak between samples goes unseen.
    if (frames % 60 == 0) {
      peakZombies =
          std::max(peakZombies, engine::GameObject::FindGameObjectsWithTag(Tag::TAG_Flock).size());
      peakHumans =
          std::max(peakHumans, engine::GameObject::FindGameObjectsWithTag(Tag::TAG_Human).size());
    }
  }
  const double played = engine::Time::timeAsDouble - startLevelTime;
  const double simulated = engine::Time::unscaledTimeAsDouble - startReal;
  const double wall = total / 1000.0;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in kilobytes, and the peak includes the boot.
  const double peakMb = double(usage.ru_maxrss) / 1024.0;
  // Uses the unscaled clock, so pop-up time counts: 150 s simulated in 2 s of wall time gives 75.
  const double speed = wall > 0.0 ? simulated / wall : 0.0;

  std::printf("level %d %s (%s), %.1f s of level time, %.1f s of game clock in %ld frames\n", level,
              difficultyName.c_str(), scene.c_str(), played, simulated, frames);
  std::printf("wall %.3f s, mean frame %.3f ms, slowest frame %.3f ms\n", wall,
              frames ? total / double(frames) : 0.0, slowest);
  std::printf("peak horde %zu, peak walking humans %zu; bot reached %d/%d\n", peakZombies,
              peakHumans, bot->run().reached, bot->run().require);
  bench::Target("city_level_speed", speed, "x", ">=", 60, 1, 0);
  bench::Target("city_level_peak_memory", peakMb, "MB", "<=", 150, 1, 0);
  // Closed first, while its directory still exists.
  engine::PlayerPrefs::Close();
  std::error_code ec;
  // With an error code passed, a failed removal doesn't throw.
  std::filesystem::remove_all(data, ec);
  return 0;
}
