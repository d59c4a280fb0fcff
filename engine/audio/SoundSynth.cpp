/*
 * Hashes a name, seeds a small generator with the hash and draws the sound's parameters from it.
 * Effect runs a sweeping frequency through one wave shape, mixes in noise and shapes the level;
 * MusicLoop writes sixteen decaying notes one after another. The order of the draws is part of the
 * result: adding, removing or moving a Next call changes the sound of existing names.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Successive pseudo-random numbers in [0, 1) from the name's hash (xorshift32).
class Bits {
 public:
  // Xorshift never leaves a state of zero, so a zero seed is replaced.
  explicit Bits(uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
  double Next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    // Dividing 24 bits by 2^24 keeps the result below 1. The choices below rely on it: a draw
    // times 8 never reaches 8, so it stays inside the note table.
    return (s_ & 0xFFFFFF) / double(0x1000000);
  }

 private:
  uint32_t s_;
};

double Wave(int shape, double phase) {  // phase in cycles
  double f = phase - std::floor(phase);
  switch (shape) {
    case 0:
      return std::sin(kTwoPi * f);
    case 1:
      return f < 0.5 ? 0.6 : -0.6;  // square, softened
    case 2:
      return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;  // triangle
    default:
      return (2.0 * f - 1.0) * 0.7;  // saw
  }
}

int16_t ToSample(double v) {
  if (v > 1.0) v = 1.0;
  if (v < -1.0) v = -1.0;
  return static_cast<int16_t>(std::lround(v * 32767.0));
}

}  // namespace

uint32_t SoundSynth::Hash(std::string_view name) {
  uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

std::vector<int16_t> SoundSynth::Effect(std::string_view name, int sampleRate) {
  if (sampleRate <= 0) return {};
  Bits r(Hash(name));
  const double length = 0.12 + 0.33 * r.Next();
  const double f0 = 180.0 * std::pow(6.0, r.Next());  // 180 .. 1080 Hz
  const double f1 = f0 * (0.4 + 1.8 * r.Next());      // sweeps down or up
  const int shape = static_cast<int>(r.Next() * 4.0);
  // The amount is drawn only if the first draw is below 0.3, so the draws after it shift with the
  // outcome.
  const double noise = r.Next() < 0.3 ? 0.3 + 0.5 * r.Next() : 0.0;
  const double vibratoHz = 4.0 + 10.0 * r.Next();
  const double vibratoDepth = r.Next() < 0.5 ? 0.0 : 0.02 + 0.05 * r.Next();
  const double decay = 2.0 + 6.0 * r.Next();

  const int n = static_cast<int>(length * sampleRate);
  std::vector<int16_t> out(static_cast<size_t>(n));
  Bits noiseBits(Hash(name) ^ 0xA5A5A5A5u);
  double phase = 0.0;
  for (int i = 0; i < n; ++i) {
    const double t = double(i) / sampleRate;
    const double u = t / length;
    const double freq =
        (f0 + (f1 - f0) * u) * (1.0 + vibratoDepth * std::sin(kTwoPi * vibratoHz * t));
    // Phase is summed step by step because the frequency changes; freq * t would apply the current
    // frequency to all the time already played.
    phase += freq / sampleRate;
    const double attack = std::min(1.0, t / 0.005);
    const double release = std::min(1.0, (length - t) / 0.01);  // no click at the end
    // Rises from 0 over 5 ms, falls to exp(-decay) across the length and closes over the last 10
    // ms.
    const double env = attack * release * std::exp(-decay * u);
    const double tone = Wave(shape, phase);
    const double v = (1.0 - noise) * tone + noise * (2.0 * noiseBits.Next() - 1.0);
    out[static_cast<size_t>(i)] = ToSample(0.6 * env * v);
  }
  return out;
}

std::vector<int16_t> SoundSynth::MusicLoop(std::string_view name, int sampleRate) {
  if (sampleRate <= 0) return {};
  Bits r(Hash(name) ^ 0x5EED5EEDu);
  static const int kPentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16};
  // Picks a whole semitone from 0 to 6 above 110 Hz: a draw of 0.5 gives 3, about 130.8 Hz.
  const double root = 110.0 * std::pow(2.0, std::floor(r.Next() * 7.0) / 12.0);
  int notes[16];
  for (int& k : notes) k = kPentatonic[static_cast<int>(r.Next() * 8.0)];
  const double noteLength = 0.25;
  // The fraction is dropped: a rate of 22050 gives 5512 samples a note and 88192 in all.
  const int perNote = static_cast<int>(noteLength * sampleRate);
  std::vector<int16_t> out(static_cast<size_t>(perNote) * 16);
  for (int k = 0; k < 16; ++k) {
    const double freq = root * std::pow(2.0, notes[k] / 12.0);
    for (int i = 0; i < perNote; ++i) {
      const double t = double(i) / sampleRate;
      // Each note starts at 0 and fades to almost 0, so restarting the phase at the next note or
      // at the loop point makes no audible step.
      const double env =
          std::min(1.0, t / 0.01) * std::min(1.0, (noteLength - t) / 0.02) * std::exp(-3.0 * t);
      const double v = Wave(2, freq * t) * 0.8 + 0.2 * std::sin(kTwoPi * freq * 0.5 * t);
      out[static_cast<size_t>(k) * static_cast<size_t>(perNote) + static_cast<size_t>(i)] =
          ToSample(0.25 * env * v);
    }
  }
  return out;
}

}  // namespace engine
