/*
 * Swaps the mesh and texture once at start; without a renderer or in-game data the template's look
 * stays.
 */
#include "game/world/ZombieSkin.h"

#include "game/progress/DataInGameHandler.h"
#include "game/world/SkinRenderer.h"

void ZombieSkin::Start() {
  if (!skinReference) return;
  const DataInGameHandler* data = DataInGameHandler::Instance();
  if (!data) return;
  skinReference->sharedMesh = data->SkinMesh;
  if (skinReference->sharedMaterial)
    skinReference->sharedMaterial->SetTexture("_BaseMap", data->SkinTexture);
}
