/*
 * Plays synthesised sounds through SDL_mixer: a name becomes samples, the samples are wrapped in a
 * WAV image in memory, and the mixer decodes that into a chunk which is cached and played. The
 * constructor settles whether the device is open, and the playback calls do nothing when it is
 * not. Music loops on channel 0. The backend owns the cached chunks and frees them before it
 * closes the mixer.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/audio/SoundSynth.h"
#include "engine/core/Debug.h"

namespace engine {
namespace {

constexpr int kMusicChannel = 0;
constexpr int kSynthRate = 22050;  // SDL converts to the device's rate

// Writes the low byte first, as WAV requires, whatever the byte order of the host.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(v & 0xFF);
  b.push_back(v >> 8);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back((v >> (8 * i)) & 0xFF);
}

// A mono 16-bit WAV image, so SDL_mixer converts it to whatever the device opened with.
std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, int rate) {
  std::vector<uint8_t> b;
  // Two bytes a sample: 100 samples give 200 data bytes and an image of 244. The first size field
  // then holds 236, as it leaves out the 8 bytes up to its own end.
  const uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
  b.reserve(44 + bytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + bytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<uint32_t>(rate));
  // Bytes per second, 44100 at a rate of 22050. The next two fields are the bytes per sample frame
  // and the bits per sample.
  Put32(b, static_cast<uint32_t>(rate * 2));
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, bytes);
  for (int16_t s : samples) Put16(b, static_cast<uint16_t>(s));
  return b;
}

// Maps a gain to the mixer's integer scale: with a maximum of 128, a gain of 0.5 gives 64. The
// negated test also sends NaN to 0.
int MixVolume(float gain) {
  if (!(gain > 0.0f)) return 0;
  if (gain >= 1.0f) return MIX_MAX_VOLUME;
  return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

}  // namespace

SdlAudioBackend::SdlAudioBackend() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      // A machine without sound is no fault of the game: it runs silent (IsOpen() says so).
      Debug::LogWarning(std::string("Audio: no sound, SDL audio did not start: ") + SDL_GetError() +
                        "; the game runs silent");
      return;
    }
    // Set only when this object started the subsystem, so the destructor leaves alone one that was
    // already running.
    initedSubsystem_ = true;
  }
  if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
    Debug::LogWarning(std::string("Audio: no sound, cannot open the audio device: ") +
                      Mix_GetError() + "; the game runs silent");
    return;
  }
  open_ = true;
  Mix_AllocateChannels(kChannels);
  Mix_ReserveChannels(1);  // channel 0: music
}

SdlAudioBackend::~SdlAudioBackend() {
  if (open_) {
    // Playback stops before the chunks it reads are freed, and the chunks go before the mixer
    // closes. A failed sound is cached as null, which Mix_FreeChunk accepts.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : effects_) Mix_FreeChunk(c);
    for (auto& [name, c] : music_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (initedSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::ChunkFor(const std::string& name, bool music) {
  // The caches are separate because one name gives different samples as an effect and as music.
  auto& cache = music ? music_ : effects_;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::vector<int16_t> samples =
      music ? SoundSynth::MusicLoop(name, kSynthRate) : SoundSynth::Effect(name, kSynthRate);
  std::vector<uint8_t> wav = Wav(samples, kSynthRate);
  // The buffer need only outlive this call, since the chunk holds its own decoded copy. The final
  // 1 makes the loader close the stream.
  Mix_Chunk* chunk =
      Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
  if (!chunk) Debug::LogError("Audio: cannot make the sound \"" + name + "\": " + Mix_GetError());
  cache[name] = chunk;  // a failure is not retried on every play
  return chunk;
}

void SdlAudioBackend::Preload(const std::string& name) {
  if (open_) ChunkFor(name, false);
}

void SdlAudioBackend::PlaySound(const std::string& name, float volume, float gain) {
  (void)volume;
  // A muted sound returns before synthesis, so it takes no channel and leaves its chunk unmade.
  if (!open_ || gain <= 0.0f) return;
  Mix_Chunk* chunk = ChunkFor(name, false);
  if (!chunk) return;
  // Volume first, on a free channel, so the sound never starts at another sound's level.
  int channel = Mix_GroupAvailable(-1);
  if (channel < 0) return;  // every channel busy: this one is dropped
  Mix_Volume(channel, MixVolume(gain));
  if (Mix_PlayChannel(channel, chunk, 0) >= 0) ++soundsStarted_;
}

void SdlAudioBackend::PlayMusic(const std::string& name, float gain) {
  if (!open_) return;
  Mix_Chunk* chunk = ChunkFor(name, true);
  if (!chunk) return;
  // The old track is halted and the level set before the new one starts, so it begins at its own
  // gain. The -1 repeats it until it is halted.
  Mix_HaltChannel(kMusicChannel);
  Mix_Volume(kMusicChannel, MixVolume(gain));
  Mix_PlayChannel(kMusicChannel, chunk, -1);
}

void SdlAudioBackend::SetMusicGain(float gain) {
  if (open_) Mix_Volume(kMusicChannel, MixVolume(gain));
}

void SdlAudioBackend::StopMusic() {
  if (open_) Mix_HaltChannel(kMusicChannel);
}

bool SdlAudioBackend::IsMusicPlaying() const { return open_ && Mix_Playing(kMusicChannel) != 0; }

}  // namespace engine
