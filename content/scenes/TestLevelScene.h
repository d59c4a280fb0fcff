#pragma once
// A small test level, played as "Level 1" and "Level 2" until the city maps replace it: a flat
// walled ground and its population (houses, humans, soldiers, cars, police, meteors) from
// content/levels/test_level.json, the leader, the "Gameplay Controller" with the spawners and
// pools, the level HUD with its pop-ups and joystick, and the main camera.
namespace content {

void BuildTestLevelScene();

}  // namespace content
