#pragma once
// Creates the game's managers for the first scene, in the order their start-ups need.

// Called by the loading scene's builder. Creates (or finds) the event hub, the data-table
// holder (tables loaded), the upgrade handler (levels loaded at creation), then the score,
// level, difficulty, skin, in-game data and shop handlers. Their start-ups run at the first
// frame in this order: the score handler subscribes to mission events before any level HUD,
// the skin handler's start-up runs before the in-game data's, and every default of a first
// start is written then. Calling it again creates nothing new.
void CreateProgressManagers();
