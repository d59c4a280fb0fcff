/*
 * Dresses the menu's zombie in a skin. The selected skin is applied once after start and later
 * ones arrive through the skin switch event; both paths end in ApplySkin, which turns the id into
 * a texture and a mesh.
 */
#include "game/level/ZombieUI.h"

#include "game/data/ResourceHandler.h"
#include "game/foundation/ObserverListener.h"
#include "game/progress/SkinHandler.h"
#include "game/world/SkinRenderer.h"

void ZombieUI::Start() { StartRoutine(StartIE()); }

engine::Routine ZombieUI::StartIE() {
  co_await engine::NextFrame{};
  if (SkinHandler* skins = SkinHandler::Instance()) ApplySkin(skins->GetSelectedSkinID());
}

void ZombieUI::OnEnable() {
  if (ObserverListener* hub = ObserverListener::Instance())
    skinSwitch_ = hub->OnSkinItemSwitch.Connect(this, &ZombieUI::SetSelectedItem);
}

// Dropping the connection stops switches from reaching a disabled model.
void ZombieUI::OnDisable() { skinSwitch_.Reset(); }

void ZombieUI::SetSelectedItem(int16_t itemID) { ApplySkin(itemID); }

void ZombieUI::ApplySkin(int16_t itemID) {
  const SkinHandler* skins = SkinHandler::Instance();
  const ResourceHandler* art = ResourceHandler::Instance();
  if (!skins || !art || materialObjectList.empty()) return;
  // Both names are looked up before anything changes, so a skin is never half applied.
  const auto texture = skins->GetSelectedSkinTextureName(itemID);
  const auto mesh = skins->GetSelectedSkinMeshName(itemID);
  if (!texture || !mesh) return;  // an unknown skin leaves the model as it is
  // The texture goes into the first renderer's shared material and so shows on whatever uses that
  // material; the mesh has to be set on each renderer.
  if (SkinRenderer* first = materialObjectList.front(); first && first->sharedMaterial)
    first->sharedMaterial->SetTexture("_BaseMap",
                                      art->GetSOSkinImageList().GetSkinTexture(*texture));
  const auto* meshAsset = art->GetSOSkinMeshList().GetSkinMesh(*mesh);
  for (SkinRenderer* r : materialObjectList)
    if (r) r->sharedMesh = meshAsset;
}
