#pragma once
// Makes the game's sounds from their names, so no audio files are needed: the same name always
// gives the same samples, and different names give audibly different ones (pitch, sweep, wave
// shape, noise and length all come from a hash of the name). Mono, signed 16-bit.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class SoundSynth {
 public:
  // A short effect, 0.12 to 0.45 s.
  static std::vector<int16_t> Effect(std::string_view name, int sampleRate);
  // A quiet arpeggio of 4 s that loops without a click.
  static std::vector<int16_t> MusicLoop(std::string_view name, int sampleRate);
  // 32-bit FNV-1a.
  static uint32_t Hash(std::string_view name);
};

}  // namespace engine
