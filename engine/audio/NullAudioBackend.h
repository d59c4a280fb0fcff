#pragma once
// The silent backend of headless runs: records the sounds the game plays (the latest 4 096 at
// least), so tests and the scenario driver can read names, volumes and times. Cleared by
// Runtime::Reset.
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class NullAudioBackend final : public AudioBackend {
 public:
  struct PlayedSound {
    std::string name;
    float volume = 1.0f;    // as asked
    float gain = 1.0f;      // as heard: volume times the master volume
    float time = 0.0f;      // Time::time (game time) of the call
    float realTime = 0.0f;  // Time::unscaledTime of the call
    int frame = 0;          // Time::frameCount of the call
  };

  static constexpr size_t kKept = 8192;  // past this the older half is dropped

  void PlaySound(const std::string& name, float volume, float gain) override;
  void PlayMusic(const std::string& name, float gain) override;
  void SetMusicGain(float gain) override { musicGain_ = gain; }
  void StopMusic() override { musicPlaying_ = false; }
  void Reset() override;

  const std::vector<PlayedSound>& played() const { return played_; }
  int CountOf(const std::string& name) const;
  void Clear() { played_.clear(); }
  bool musicPlaying() const { return musicPlaying_; }
  const std::string& music() const { return music_; }
  float musicGain() const { return musicGain_; }

 private:
  std::vector<PlayedSound> played_;
  std::string music_;
  bool musicPlaying_ = false;
  float musicGain_ = 1.0f;
};

}  // namespace engine
