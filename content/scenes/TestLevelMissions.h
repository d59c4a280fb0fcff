#pragma once
#include "content/scenes/LevelFeedbackBuilder.h"

namespace content {

// The test level's mission points, from content/data/test_level_missions.json: the set of the
// map the level to play belongs to (levels 0-9 map 1, 10-19 map 2). A faulty file is reported
// and the level is built without mission points.
void BuildTestLevelMissions(const LevelEffects& effects, float groundHalfSize);

}  // namespace content
