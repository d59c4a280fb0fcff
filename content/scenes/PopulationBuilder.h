#pragma once
// Makes a level's population from its layout: houses, the human, soldier, car, police and meteor
// spawners with their spawn points, pools and templates, on the level's controller object.
#include <string>

#include "content/levels/PopulationLayout.h"
#include "content/scenes/LevelFeedbackBuilder.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class UpdateCheckListListener;
struct CityMap;

namespace content {

// Call after WorldPrefabs::BuildHorde on the same controller (tag "Gameplay Controller"), and
// after BuildLevelFeedback when `effects` are given (blood, explosions; their pool "PoolUI" also
// gets the meteors' danger markers).
void BuildPopulation(const PopulationLayout& layout, engine::GameObject* gameplayController,
                     engine::Transform* rozidor,
                     UpdateCheckListListener* optimizeListener = nullptr,
                     const LevelEffects* effects = nullptr);

// The layout in `path`; a file that cannot be read or fails validation is reported (error log,
// every fault) and gives an empty layout of the default size, so the level still opens.
PopulationLayout LoadPopulationLayout(const std::string& path);

// The population of a city map. Its houses are left out: the city builds their blocks and makes
// them destructible itself (PopulationPrefabs::MakeHouseDestructible).
PopulationLayout PopulationLayoutFromMap(const CityMap& map);

}  // namespace content
