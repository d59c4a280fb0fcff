#pragma once
// Registers the game's scenes by name and builds the first one.
namespace content {

// Registers "Start Scene", "Level 1", "Level 2" and "End Game Scene" (and the loading scene).
void RegisterGameScenes();
// Makes the loading scene the active scene and builds it: the application's first scene.
void OpenFirstScene();

}  // namespace content
