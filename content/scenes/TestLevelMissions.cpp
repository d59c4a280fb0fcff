#include "content/scenes/TestLevelMissions.h"

#include <algorithm>

#include "content/scenes/MissionPointsBuilder.h"
#include "content/scenes/MissionPointsFile.h"
#include "engine/core/Debug.h"
#include "game/progress/DataInGameHandler.h"

namespace content {

void BuildTestLevelMissions(const LevelEffects& effects, float half) {
  const MissionPointsLoadResult loaded = MissionPointsFile::Load(MissionPointsFile::TestLevelPath(),
                                                                 MapRect{-half, -half, half, half});
  if (!loaded.maps) {
    engine::Debug::LogError("Mission points not built: " + loaded.error);
    return;
  }
  const DataInGameHandler* data = DataInGameHandler::Instance();
  const int level = data ? data->IdLevelToPlay : 0;
  const int maps = static_cast<int>(loaded.maps->size());
  const MissionPointsLayout& layout =
      (*loaded.maps)[static_cast<size_t>(std::clamp(level / 10, 0, maps - 1))];
  (void)BuildMissionPoints(layout.escapeTrucks, layout.cannons, {}, effects);
}

}  // namespace content
