#pragma once
// A small test level, played as "Level 1" and "Level 2" until the city maps replace it: a flat
// ground, a few houses and boundary walls, the leader, the "Gameplay Controller" with the horde's
// spawner and pool, the level HUD with its pop-ups and joystick, and the main camera.
namespace content {

void BuildTestLevelScene();

}  // namespace content
