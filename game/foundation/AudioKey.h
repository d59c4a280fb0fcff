/*
 * Gives callers compile-time names for sounds, so a misspelt key fails to compile where a misspelt
 * string literal would not.
 */
#pragma once
// Sound names handed to the audio manager, which plays each once at volume 1 unless told otherwise.

class AudioKey {
 public:
  AudioKey() = delete;

  // These are pointers to string literals, which live as long as the program, so a caller may keep
  // one without copying it. Compare them by content, since == on two of them compares addresses.
  static constexpr const char* AUDIO_KEY_POPUP = "PopUp";
  static constexpr const char* AUDIO_KEY_POPDOWN = "PopDown";
  static constexpr const char* AUDIO_KEY_UPGRADE_SUCCESS = "Upgrade Success";
  static constexpr const char* AUDIO_KEY_UPGRADE_FAIL = "Upgrade Fail";
  static constexpr const char* AUDIO_KEY_UPGRAGE_ZOMBIE_COUNT = "Another Minion";
  static constexpr const char* AUDIO_KEY_SWITCH_SKIN = "Switch Skin";
  static constexpr const char* AUDIO_KEY_BUY_SKIN = "Buy Skin";
  static constexpr const char* AUDIO_KEY_TIME_RUSH = "Time Rush";
  static constexpr const char* AUDIO_KEY_TIME_TICK = "Time Tick";
  static constexpr const char* AUDIO_KEY_METEOR_FALL = "Meteor Fall";
  static constexpr const char* AUDIO_KEY_SCREAM = "Scream";
  static constexpr const char* AUDIO_KEY_EXPLOSION = "Explosion";
  static constexpr const char* AUDIO_KEY_ZOMBIE_ATTACK = "Zombie Attack";
  static constexpr const char* AUDIO_KEY_DEVIL_SMILE = "Devil Smile";
  static constexpr const char* AUDIO_KEY_ZOMBIE_DEATH = "Zombie Death";
};
