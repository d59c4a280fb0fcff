/*
 * Routes sound and music requests to one replaceable backend, after clamping the volumes and
 * scaling them by the stored settings. A single function-local state object holds the backend, the
 * current track and the play and suspend flags. Volumes are not cached there but parsed from
 * PlayerPrefs on each use. A change to the music level recomputes MusicGain and pushes it to the
 * backend, while a one-shot sound gets its gain at the moment it starts.
 */
#include "engine/audio/AudioManager.h"

#include <charconv>
#include <cmath>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {
namespace {

struct AudioState {
  std::unique_ptr<AudioBackend> backend = std::make_unique<NullAudioBackend>();
  std::string music;
  bool musicPlaying = false;
  bool musicSuspended = false;
  bool resetHooked = false;
};

AudioState& State() {
  static AudioState s;
  if (!s.resetHooked) {
    // Set before subscribing, so the hook is added once however often State is entered. The hook
    // keeps the installed backend and only stops and resets it.
    s.resetHooked = true;
    Runtime::Get().onReset.Subscribe([] {
      AudioState& st = State();
      st.musicPlaying = false;
      st.musicSuspended = false;
      st.music.clear();
      st.backend->StopMusic();
      st.backend->Reset();
    });
  }
  return s;
}

float ReadVolume(const char* key) {
  const std::string text = PlayerPrefs::GetString(key, "");
  if (text.empty()) return 1.0f;
  float v = 1.0f;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must parse to a finite number: "0.5" gives 0.5 and "3" is clamped to 1, but
  // "0.5x" leaves a rest and gives 1 with a warning.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) {
    Debug::LogWarning(std::string("AudioManager: stored ") + key + " \"" + text +
                      "\" is no number; using 1");
    return 1.0f;
  }
  return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}

// Returns true only when it wrote a value, which tells the setters to push a new music gain.
bool WriteVolume(const char* key, float volume, const char* what) {
  if (std::isnan(volume)) {
    Debug::LogError(std::string("AudioManager: ") + what + "(NaN) ignored");
    return false;
  }
  volume = volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume);
  // ReadVolume gives 1 for a missing key, so without the HasKey test a first setting of 1 would
  // not be stored.
  if (PlayerPrefs::HasKey(key) && ReadVolume(key) == volume) return false;
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, volume);
  (void)ec;
  PlayerPrefs::SetString(key, std::string(buf, end));
  return true;
}

float MusicGain() {
  // Suspension overrides the volumes: one changed meanwhile is stored, but the backend still gets
  // 0 until the music is resumed.
  if (State().musicSuspended) return 0.0f;
  return ReadVolume(AudioManager::kMusicVolumeKey) * ReadVolume(AudioManager::kMasterVolumeKey);
}

}  // namespace

void AudioManager::Play(const std::string& name, float volume) {
  AudioState& s = State();
  if (name.empty()) {
    Debug::LogError("AudioManager::Play of an empty sound name (an unset sound key?)");
    return;
  }
  if (!(volume >= 0.0f)) volume = 0.0f;  // also NaN
  if (volume > 1.0f) volume = 1.0f;
  // A request of 0.5 with a master volume of 0.5 reaches the backend as volume 0.5 and gain 0.25.
  s.backend->PlaySound(name, volume, volume * MasterVolume());
}

float AudioManager::MasterVolume() { return ReadVolume(kMasterVolumeKey); }
float AudioManager::MusicVolume() { return ReadVolume(kMusicVolumeKey); }

void AudioManager::SetMasterVolume(float volume) {
  if (WriteVolume(kMasterVolumeKey, volume, "SetMasterVolume"))
    State().backend->SetMusicGain(MusicGain());
}

void AudioManager::SetMusicVolume(float volume) {
  if (WriteVolume(kMusicVolumeKey, volume, "SetMusicVolume"))
    State().backend->SetMusicGain(MusicGain());
}

void AudioManager::PlayMusic(const std::string& name) {
  AudioState& s = State();
  if (name.empty()) {
    Debug::LogError("AudioManager::PlayMusic of an empty track name");
    return;
  }
  // Remembered so that SetBackend can restart the track elsewhere. While suspended, the track
  // still starts, at gain 0.
  s.music = name;
  s.musicPlaying = true;
  s.backend->PlayMusic(name, MusicGain());
}

void AudioManager::StopMusic() {
  AudioState& s = State();
  // The name in music stays, so CurrentMusic still returns the stopped track.
  s.musicPlaying = false;
  s.backend->StopMusic();
}

void AudioManager::SetMusicSuspended(bool suspended) {
  AudioState& s = State();
  if (s.musicSuspended == suspended) return;
  s.musicSuspended = suspended;
  s.backend->SetMusicGain(MusicGain());
}

bool AudioManager::IsMusicSuspended() { return State().musicSuspended; }

bool AudioManager::IsMusicPlaying() { return State().musicPlaying; }
const std::string& AudioManager::CurrentMusic() { return State().music; }

void AudioManager::Preload(const std::vector<std::string>& names) {
  AudioState& s = State();
  for (const std::string& n : names)
    if (!n.empty()) s.backend->Preload(n);
}

void AudioManager::SetBackend(std::unique_ptr<AudioBackend> backend) {
  AudioState& s = State();
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // The old backend is silenced before the assignment below destroys it.
  s.backend->StopMusic();
  s.backend = std::move(backend);
  if (s.musicPlaying) s.backend->PlayMusic(s.music, MusicGain());
}

AudioBackend& AudioManager::Backend() { return *State().backend; }

NullAudioBackend* AudioManager::NullBackend() {
  return dynamic_cast<NullAudioBackend*>(State().backend.get());
}

}  // namespace engine
