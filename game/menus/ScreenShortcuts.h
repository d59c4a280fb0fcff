#pragma once
// What the desktop's keys and gamepad buttons do on the game's screens, and what losing the
// window's focus does:
//   Back (Esc, a pad's B): the start menu closes its top pop-up; a level closes its pause or
//     tutorial pop-up, or opens the pause pop-up when none is shown.
//   Confirm (Enter, a pad's A): presses the screen's main button, the first pressable one of a
//     fixed order (a window's OK before the pop-up under it, the level window's play button
//     before the map, "Next" on the results, "Play" on the start menu).
//   Focus lost: the music falls silent until focus returns; in a level the pause pop-up opens.
#include <string>
#include <vector>

class ScreenShortcuts {
 public:
  ScreenShortcuts() = delete;
  // True when something was closed or opened.
  [[nodiscard]] static bool Back();
  // The label pressed, or empty when no main button is shown.
  [[nodiscard]] static std::string Confirm();
  static void FocusLost();
  static void FocusGained();
  // The main buttons in the order Confirm tries them.
  [[nodiscard]] static std::vector<std::string> ConfirmOrder();
};
