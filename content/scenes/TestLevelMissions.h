#pragma once
#include "content/levels/PopulationLayout.h"
#include "content/scenes/LevelFeedbackBuilder.h"

namespace content {

// The test level's escape trucks and cannons from its layout (content/levels/test_level.json),
// standing in both special levels (9 and 19) since this one level stands in for both maps.
void BuildTestLevelMissions(const PopulationLayout& layout, const LevelEffects& effects);

}  // namespace content
