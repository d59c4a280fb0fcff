/*
 * Sets up what hides and shows objects in a level. Settings are read for the named level, the
 * map's scenery is added to them, and each usable entry becomes a component with the shared check
 * period and radius. The horde and pool lists also get the listener, which therefore has to be
 * built first.
 */
#include "content/scenes/CullingScene.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/culling/CullingSettings.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/culling/StaticHideShowLOD.h"
#include "game/world/UpdateCheckListListener.h"

namespace content {

UpdateCheckListListener* BuildCullingListener() {
  return engine::GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
}

void BuildCullingLists(const std::string& level, UpdateCheckListListener* listener,
                       const std::vector<CullingSettings::Scenery>& mapScenery) {
  CullingSettings settings;
  const std::string path = CullingSettings::DefaultPath();
  std::string error;
  if (!CullingSettings::Read(path, level, settings, error)) {
    engine::Debug::LogError("Culling set-up " + path + ": " + error + "; using the defaults");
    // Starts again from plain defaults, so nothing a failed read may have filled in is kept.
    settings = CullingSettings{};
  }
  // Added after the fallback, so the map's scenery gets its lists even when the set-up cannot be
  // read.
  settings.scenery.insert(settings.scenery.end(), mapScenery.begin(), mapScenery.end());
  auto period = [&settings](GeneralLODListCheck* list) {
    list->refreshTime = settings.refreshTime;
    list->radiusToCheck = settings.radiusToCheck;
  };
  for (const CullingSettings::Scenery& scenery : settings.scenery) {
    engine::GameObject* parent = engine::GameObject::Find(scenery.parent);
    if (!parent) {
      engine::Debug::LogError("Culling set-up of \"" + level + "\": no scenery parent \"" +
                              scenery.parent + "\" in the scene");
      continue;
    }
    auto* list = parent->AddComponent<StaticHideShowLOD>();
    list->canTurnOffCollider = scenery.canTurnOffCollider;
    period(list);
  }
  // Without a listener the two lists below are created at the root.
  engine::Transform* root = listener ? listener->transform() : nullptr;
  if (settings.horde) {
    auto* list =
        engine::GameObject::Create("Horde Culling", root)->AddComponent<NonStaticHideShowLOD>();
    list->CanTurnOffCollider = settings.hordeColliders;
    list->updateCheckListListener = listener;
    period(list);
  }
  if (settings.pooledActors) {
    auto* list = engine::GameObject::Create("Pool Culling", root)->AddComponent<PoolLOD>();
    list->updateCheckListListener = listener;
    period(list);
  }
}

}  // namespace content
