#pragma once
// Plays named sounds once and keeps the master and music volumes. The volumes persist in the
// stored settings (PlayerPrefs keys kMasterVolumeKey and kMusicVolumeKey, decimal text, default
// 1) and are read from there on every use, so they follow whatever store the app opened. The
// master volume scales every sound and the music; the music volume scales the music only.
// Sound names belong to the game; the engine attaches no meaning to them. Main thread only.
// Until the app installs another backend, sounds go to a NullAudioBackend.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend;

class AudioManager {
 public:
  static constexpr const char* kMasterVolumeKey = "AudioMasterVolume";
  static constexpr const char* kMusicVolumeKey = "AudioMusicVolume";

  // Once, at `volume` (clamped to [0, 1]) times the master volume. An empty name is reported.
  static void Play(const std::string& name, float volume = 1.0f);

  static float MasterVolume();
  static float MusicVolume();
  // Clamped to [0, 1]; stored at once when it changes. NaN is reported and ignored.
  static void SetMasterVolume(float volume);
  static void SetMusicVolume(float volume);

  // Loops a music track at music volume times master volume, replacing the current one.
  static void PlayMusic(const std::string& name);
  static void StopMusic();
  // Silences the music without touching the stored volumes (a window that lost focus); the
  // music plays on at its volume once resumed.
  static void SetMusicSuspended(bool suspended);
  static bool IsMusicSuspended();
  static bool IsMusicPlaying();
  static const std::string& CurrentMusic();

  // Lets the backend make the named sounds now rather than at their first play.
  static void Preload(const std::vector<std::string>& names);

  // Takes over `backend` (nullptr: a fresh null backend). Music that was playing continues on it.
  static void SetBackend(std::unique_ptr<AudioBackend> backend);
  static AudioBackend& Backend();
  // The current backend if it is the null one, else nullptr.
  static NullAudioBackend* NullBackend();
};

}  // namespace engine
