#pragma once
// What the scenario driver and tests see of the UI, by GameObject path (the names from the root
// down, joined by '/': "CanvasLevel/HUD/txtTime") and by button label (see Button). Only what is
// shown counts: texts, images and buttons that are enabled on objects active in the hierarchy.
// Rich texts read as their DisplayText: colour tags dropped, sprites as <sprite=N>.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

class UIQuery {
 public:
  struct TextEntry {
    std::string path;
    std::string text;
  };
  struct ButtonEntry {
    std::string label;
    bool interactable = false;
  };

  static std::string PathOf(const GameObject* go);

  // Every shown text, in creation order; paths may repeat.
  static std::vector<TextEntry> Texts();
  // Every label of every shown button, each label once: interactable when any button with that
  // label can be pressed.
  static std::vector<ButtonEntry> Buttons();
  // The shown, interactable button with this label (the first made, when several are).
  static Button* FindButton(const std::string& label);
  // Presses it; false when there is none, and then nothing runs. A row label ("OnClick_Row[7]")
  // whose row is scrolled out of sight of an active list view is scrolled into view first.
  static bool Tap(const std::string& label);
  // The pressable button drawn topmost at a screen point (pixels from the lower-left), for
  // pointer input: canvases by sorting order, and within one, later in the hierarchy on top.
  static Button* ButtonAt(Vector2 screen);
  // Sets the deflection of the active joystick; false when no joystick is active.
  static bool SetJoystick(float x, float y);
  // The shown text at `path` (the first made, when several share it).
  static std::optional<std::string> ReadText(const std::string& path);
  // The same, with its tags as written.
  static std::optional<std::string> ReadRawText(const std::string& path);
  static Text* FindText(const std::string& path);
  // Fill amount of the shown image at `path`.
  static std::optional<float> ReadFill(const std::string& path);
  static Image* FindImage(const std::string& path);

  // For the driver's dump: path -> text (a repeated path gets " #2", " #3", ... in creation
  // order), and label -> interactable.
  static Json TextsJson();
  static Json ButtonsJson();
};

}  // namespace engine
