#include "engine/audio/NullAudioBackend.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void NullAudioBackend::PlaySound(const std::string& name, float volume, float gain) {
  // A long headless run keeps its latest sounds, not every one since the start; the list's room
  // is made at the first sound, so recording allocates nothing later (the game's names fit in a
  // string's inline room).
  if (played_.capacity() < kKept) played_.reserve(kKept);
  if (played_.size() >= kKept)
    played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kKept / 2));
  played_.push_back(
      PlayedSound{name, volume, gain, Time::time, Time::unscaledTime, Time::frameCount});
}

void NullAudioBackend::PlayMusic(const std::string& name, float gain) {
  music_ = name;
  musicPlaying_ = true;
  musicGain_ = gain;
}

// The music gain is left as it was; the next PlayMusic overwrites it.
void NullAudioBackend::Reset() {
  played_.clear();
  music_.clear();
  musicPlaying_ = false;
}

int NullAudioBackend::CountOf(const std::string& name) const {
  return static_cast<int>(std::count_if(played_.begin(), played_.end(),
                                        [&](const PlayedSound& p) { return p.name == name; }));
}

}  // namespace engine
