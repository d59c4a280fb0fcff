#pragma once
// What AudioManager plays through: the null backend (headless runs and tests) or the SDL2_mixer
// one (desktop). The manager has applied the volumes already; a backend only makes sound.
#include <string>

namespace engine {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // One shot of a named sound, not stoppable. `volume` is what the game asked for, `gain` what
  // is heard (volume times the master volume); both in [0, 1].
  virtual void PlaySound(const std::string& name, float volume, float gain) = 0;
  // Loops `name` until StopMusic or another PlayMusic.
  virtual void PlayMusic(const std::string& name, float gain) = 0;
  virtual void SetMusicGain(float gain) = 0;
  virtual void StopMusic() = 0;
  // Makes the sound ready so its first play has no delay.
  virtual void Preload(const std::string& name) { (void)name; }
  // Runtime::Reset: forget per-run state (the null backend drops what it recorded).
  virtual void Reset() {}
};

}  // namespace engine
