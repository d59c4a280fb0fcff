/*
 * Turns the command line and a few environment variables into HordeOptions. CLI11 writes the
 * fields while it parses, then checks across options run, and only after that are the gaps filled
 * from the environment. For the server, the command line beats HORDE_SERVER, which beats the
 * built-in default, and DO_NOT_TRACK overrides them all by forcing offline.
 */
#include "app/HordeOptions.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>
#include <string>

namespace horde {

std::string DefaultDataDir() {
  // A variable that is set but empty counts as unset. XDG_DATA_HOME=/data gives /data/horde,
  // whatever HOME holds.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/horde";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/horde";
  // Relative to the working directory, so the data then depends on where the game is started.
  return "./horde-data";
}

std::optional<int> ParseOptions(int argc, char** argv, HordeOptions& o) {
  CLI::App app{"Horde: steer the zombie leader and his horde through the city."};
  app.add_flag("--headless", o.headless, "no window and no audio device; virtual clock");
  auto* dataDir =
      app.add_option("--data-dir", o.dataDir, "folder of settings.db and the message queue");
  app.add_option("--seed", o.seed, "seed of the random generator");
  auto* server = app.add_option("--server", o.server, "telemetry server URL (or HORDE_SERVER)");
  auto* offline = app.add_flag("--offline", o.offline, "start no server link (or DO_NOT_TRACK=1)");
  // Giving both is a parse error. This covers the flags only, not their environment variables.
  server->excludes(offline);
  app.add_option("--script", o.script, "scenario file to run (headless: exits at its end)")
      ->check(CLI::ExistingFile);
  auto* level = app.add_option("--level", o.level, "start this level directly (0-19)");
  auto* difficulty = app.add_option("--difficulty", o.difficulty, "difficulty of --level")
                         ->check(CLI::IsMember({"Easy", "Normal", "Hard"}));
  app.add_option("--run-seconds", o.runSeconds, "headless without a script: stop after this");
  app.add_flag("--dev", o.dev, "developer buttons on the start menu (cheat: +1000 brains, reset)");
  app.add_flag("--autoplay", o.autoplay,
               "the bot plays the levels through the joystick (headless without a script: "
               "until the --level ends, then a summary)");
  app.add_flag("--campaign", o.campaign,
               "headless: the bot plays all 20 levels at --difficulty from the save in "
               "--data-dir, buying upgrades between runs, and prints the table");
  app.add_option("--check-map", o.checkMap,
                 "check a city map (.tmj) and exit: 0 when it loads, 1 with the fault");
  try {
    app.parse(argc, argv);
    // An empty folder given on purpose is a mistake, not a wish for the default one.
    if (dataDir->count() > 0 && o.dataDir.empty())
      throw CLI::ValidationError("--data-dir", "the folder must not be empty");
    // A difficulty alone would be ignored without a word.
    if (difficulty->count() > 0 && level->count() == 0 && !o.campaign)
      throw CLI::ValidationError("--difficulty", "needs --level (or --campaign)");
  } catch (const CLI::ParseError& e) {
    // Both checks above throw kinds of ParseError, so they end here too, as does --help. The exit
    // call prints the message or help text and returns the code.
    return app.exit(e);
  }
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  if (o.campaign) o.autoplay = true;
  // Asks whether the option was given, not what it holds, so a --server equal to the default still
  // beats the variable.
  if (server->count() == 0) {
    if (const char* url = std::getenv("HORDE_SERVER"); url && *url) o.server = url;
  }
  // The common opt-out of telemetry: no link at all, whatever else asks for one.
  if (const char* dnt = std::getenv("DO_NOT_TRACK"); dnt && *dnt && std::string(dnt) != "0") {
    // Reached for any value but an empty one or "0", so even "false" opts out.
    if (server->count() > 0)
      std::cerr << "horde: DO_NOT_TRACK is set: no server link (--server ignored)\n";
    o.offline = true;
  }
  return std::nullopt;
}

}  // namespace horde
