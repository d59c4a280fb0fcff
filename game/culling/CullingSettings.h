#pragma once
// A level's culling set-up, read from content/data/culling.json: the period and area of the
// lists, which scenery parents the scenery lists take, and whether the horde's and the pooled
// actors' lists run and switch colliders.
//
//   { "formatVersion": 1,
//     "levels": { "test": { "refreshTime": 0.2, "radiusToCheck": 4500,
//                           "scenery": [ { "parent": "Scenery", "canTurnOffCollider": true } ],
//                           "horde": { "canTurnOffCollider": true },
//                           "pooledActors": true } } }
//
// Every member of a level is optional and defaults to the values below; "horde" may also be
// false (no list for the horde). A member the reader does not know is refused.
#include <string>
#include <vector>

#include "game/foundation/NumberConfig.h"

class CullingSettings {
 public:
  static constexpr int kFormatVersion = 1;

  struct Scenery {
    std::string parent;  // name of the scene object whose children are the scenery
    bool canTurnOffCollider = false;
  };

  float refreshTime = 0.2f;                                    // seconds, > 0
  float radiusToCheck = NumberConfig::CONSTANT_VISIBLE_RANGE;  // squared units, > 0
  std::vector<Scenery> scenery;
  bool horde = true;
  bool hordeColliders = true;
  bool pooledActors = true;

  // Reads the set-up of `level` from the file at `path`. False with a reason (file, JSON,
  // version, a missing level, an unknown member or one of the wrong kind or range); `out` is
  // then untouched.
  [[nodiscard]] static bool Read(const std::string& path, const std::string& level,
                                 CullingSettings& out, std::string& error);
  // The same from the file's text.
  [[nodiscard]] static bool Parse(const std::string& text, const std::string& level,
                                  CullingSettings& out, std::string& error);
  // content/data/culling.json beside the data tables the game reads.
  [[nodiscard]] static std::string DefaultPath();
};
