#pragma once
// Starts a level the way the level window's play button does: announces the difficulty
// (OnLevelDifficultySelected), stores the level id, raises OnResetDataToGoInGame and loads the
// level's scene behind the transition. For starts that skip the menus (the command line).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/foundation/DifficultyIndex.h"

class LevelLaunch : public engine::Behaviour {
 public:
  // The play button's sequence, now. False (and nothing happens) for an id outside 0 to 19 or
  // without a navigator.
  static bool PlayLevel(int16_t level, DifficultyIndex difficulty);

  // Plays the level as soon as the managers have started: after the first frame of the
  // loading scene. The loading screen's own hand-over to the start menu is called off, since
  // the level replaces it; a request that cannot be played leaves it in place. The request
  // object survives scene loads and removes itself.
  static LevelLaunch* Request(int16_t level, DifficultyIndex difficulty);

  int16_t level = 0;
  DifficultyIndex difficulty = DifficultyIndex::Easy;

 protected:
  void Start() override;

 private:
  // The id lies on a map and a navigator is there to load it; logs why not.
  static bool CanPlay(int16_t level);
  engine::Routine LaunchIE();
};
