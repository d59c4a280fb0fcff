#pragma once
// Shared by the culling tests: the world tests' small level (ground, leader at the origin, the
// horde) with a culling listener, and helpers to place the leader and run passes.
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "game/culling/NonStaticHideShowLOD.h"
#include "game/culling/PoolLOD.h"
#include "game/culling/StaticHideShowLOD.h"
#include "game/world/UpdateCheckListListener.h"
#include "tests/unit/world/WorldFixture.h"

class CullingTest : public WorldTest {
 protected:
  // The level of the world tests, its horde announcing to a listener.
  void BuildCullingLevel(int preload = 8) {
    BuildLevel(preload);
    listener = engine::GameObject::Create("Culling")->AddComponent<UpdateCheckListListener>();
    spawner->optimizeListener = listener;
  }
  NonStaticHideShowLOD* AddHordeList(bool colliders = true) {
    auto* list = engine::GameObject::Create("Horde culling")->AddComponent<NonStaticHideShowLOD>();
    list->CanTurnOffCollider = colliders;
    list->updateCheckListListener = listener;
    return list;
  }
  PoolLOD* AddPoolList() {
    auto* list = engine::GameObject::Create("Pool culling")->AddComponent<PoolLOD>();
    list->updateCheckListListener = listener;
    return list;
  }
  // Moves the leader to a point on the ground (he has no gravity and holds his height).
  void PlaceLeader(Vector3 at) { rozidor->transform()->SetPosition(at); }
  // Runs until just after the next pass of a list started this frame or earlier (0.2 s).
  static void NextPass() { RunFor(0.2); }

  UpdateCheckListListener* listener = nullptr;
};
