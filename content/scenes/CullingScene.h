#pragma once
// The culling of a level scene, set up from content/data/culling.json.
//   UpdateCheckListListener* listener = BuildCullingListener();  // before the spawners
//   ... spawners get `listener` as their optimizeListener ...
//   BuildCullingLists("test", listener);  // after the scenery and the leader exist
#include <string>
#include <vector>

#include "game/culling/CullingSettings.h"

class UpdateCheckListListener;

namespace content {

// The object "Culling" with the listener that the spawners announce to and the lists hear.
UpdateCheckListListener* BuildCullingListener();

// The lists of `level`: a scenery list on each named parent (the set-up's and then the map's
// `mapScenery`), the horde's hide-show list and the pooled actors' list, all hearing `listener`.
// A set-up that cannot be read is logged and the defaults are used (horde and pooled actors
// culled); a parent that is not in the scene is logged and skipped.
void BuildCullingLists(const std::string& level, UpdateCheckListListener* listener,
                       const std::vector<CullingSettings::Scenery>& mapScenery = {});

}  // namespace content
