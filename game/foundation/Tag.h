/*
 * Gives code and scenes one shared spelling for each tag, so that lookups by tag find their
 * objects.
 */
#pragma once
// Tags of scene objects. Compared by exact, case-sensitive equality; the blanks are part of them.

class Tag {
 public:
  Tag() = delete;

  static constexpr const char* TAG_MainCamera = "MainCamera";
  // CanvasLevel finds the leader by this tag at level start; without a matching object the
  // joystick steers nobody.
  static constexpr const char* TAG_Rozidor = "Rozidor";
  static constexpr const char* TAG_Gameplay_Controller = "Gameplay Controller";
  static constexpr const char* TAG_Flock = "Flock";
  static constexpr const char* TAG_Burning_Ground = "Burning Ground";
  static constexpr const char* TAG_Soldier = "Soldier";
  static constexpr const char* TAG_Car = "Car";
  static constexpr const char* TAG_Human = "Human";
  static constexpr const char* TAG_Ground = "Ground";
  static constexpr const char* TAG_Boundary = "Boundary";
  static constexpr const char* TAG_House = "House";
  static constexpr const char* TAG_Collect_Mission = "Collect Mission";
};
