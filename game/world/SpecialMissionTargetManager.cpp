/*
 * Sets every listed object on or off explicitly, so its state in the scene does not matter;
 * without a DataInGameHandler the level counts as ordinary.
 */
#include "game/world/SpecialMissionTargetManager.h"

#include "engine/core/GameObject.h"
#include "game/progress/DataInGameHandler.h"

void SpecialMissionTargetManager::Awake() {
  const DataInGameHandler* data = DataInGameHandler::Instance();
  const bool special = data && IsSpecialLevel(data->IdLevelToPlay);
  for (engine::GameObject* go : barrierList)
    if (go) go->SetActive(!special);
  for (engine::GameObject* go : specialMissionList)
    if (go) go->SetActive(special);
}
