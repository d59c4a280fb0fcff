#pragma once
// Builds a level's HUD as the level scenes hold it: the CanvasLevel canvas with the timer, the
// mission progress, the horde bar, the tutorial hand, the pause button, the on-screen joystick
// and the three pop-ups (tutorial, time-out with its countdown, pause), every reference set as
// an editor would. Objects are named after the fields that refer to them, so the HUD reads
// "CanvasLevel/txtTime", "CanvasLevel/popupTimeOut/missionProgressTMP" and so on.
class CanvasLevel;

namespace content {

// In the active scene (or the scene being built). The pop-ups start hidden.
CanvasLevel* BuildLevelHud();

}  // namespace content
