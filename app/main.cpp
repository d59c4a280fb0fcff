/*
 * Parses the options, which may end the program early, then either checks a map or runs the game.
 */
#include "app/CheckMap.h"
#include "app/HordeApp.h"
#include "app/HordeOptions.h"

int main(int argc, char** argv) {
  horde::HordeOptions options;
  if (auto exitCode = horde::ParseOptions(argc, argv, options)) return *exitCode;
  if (!options.checkMap.empty()) return horde::CheckMap(options.checkMap);
  horde::HordeApp app(options);
  return app.Run();
}
