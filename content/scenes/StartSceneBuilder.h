#pragma once
// "Start Scene": the start menu with its pop-ups (levels, upgrades, skins, bonus advert, gift
// window, fail-connection window), every reference set as an editor would. Paths read
// "CanvasStart/txtBrainCounts", "CanvasStart/popUpSelectedLevel/levelInforWindow/..." and so on.
class CanvasStart;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace content {

CanvasStart* BuildStartScene();
// The gift window and the fail-connection window, shared with the results screen; hidden.
engine::GameObject* BuildGiftWindow(engine::Transform* root);
engine::GameObject* BuildFailConnectionWindow(engine::Transform* root);

}  // namespace content
