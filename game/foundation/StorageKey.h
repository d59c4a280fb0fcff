#pragma once
// Keys of the stored settings. The value format behind each key belongs to its owning handler.
#include <array>

class StorageKey {
 public:
  StorageKey() = delete;

  static constexpr const char* KEY_STORE_TUTORIAL = "Tutorial";
  static constexpr const char* KEY_STORE_CURRENCY = "Currency";
  static constexpr const char* KEY_STORE_MUSIC = "Music";
  static constexpr const char* KEY_STORE_HIGHSCORE = "HighScore";
  static constexpr const char* KEY_STORE_SKIN_SELECTED_ID = "SelectedImageId";
  static constexpr const char* KEY_STORE_SKIN_LIST = "SkinList";
  static constexpr const char* KEY_STORE_MISSION_LIST = "MissionList";
  static constexpr const char* KEY_STORE_UPGRADE_LIST = "LevelUpgrade";
  static constexpr const char* KEY_STORE_UPGRADE_LOCKSTATUS = "LockUpgradeStatus";

  // What the start menu's reset deletes, in this order. "Music" is left out on purpose: a player
  // who switched music off keeps it off after a reset.
  static constexpr std::array<const char*, 8> RESET_KEYS_IN_ORDER = {
      KEY_STORE_CURRENCY,           KEY_STORE_TUTORIAL,         KEY_STORE_HIGHSCORE,
      KEY_STORE_SKIN_LIST,          KEY_STORE_SKIN_SELECTED_ID, KEY_STORE_UPGRADE_LIST,
      KEY_STORE_UPGRADE_LOCKSTATUS, KEY_STORE_MISSION_LIST,
  };
};
