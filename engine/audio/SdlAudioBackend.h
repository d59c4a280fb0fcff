#pragma once
// The desktop backend over SDL2_mixer. Every sound is synthesised from its name (SoundSynth)
// the first time it is preloaded or played and kept for the run. Music loops on a channel of
// its own. When no audio device can be opened the backend stays silent (IsOpen false) and the
// game goes on; the failure is logged once.
#include <string>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

class SdlAudioBackend final : public AudioBackend {
 public:
  static constexpr int kSampleRate = 44100;
  static constexpr int kChannels = 24;  // one of them reserved for the music

  SdlAudioBackend();
  ~SdlAudioBackend() override;
  SdlAudioBackend(const SdlAudioBackend&) = delete;
  SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

  bool IsOpen() const { return open_; }
  // Sounds that started on a channel (muted ones and those finding every channel busy do not).
  int soundsStarted() const { return soundsStarted_; }
  bool IsMusicPlaying() const;

  void PlaySound(const std::string& name, float volume, float gain) override;
  void PlayMusic(const std::string& name, float gain) override;
  void SetMusicGain(float gain) override;
  void StopMusic() override;
  void Preload(const std::string& name) override;

 private:
  Mix_Chunk* ChunkFor(const std::string& name, bool music);

  bool open_ = false;
  bool initedSubsystem_ = false;
  int soundsStarted_ = 0;
  std::unordered_map<std::string, Mix_Chunk*> effects_;
  std::unordered_map<std::string, Mix_Chunk*> music_;
};

}  // namespace engine
