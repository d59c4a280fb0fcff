/*
 * Checks the audio manager against a backend that makes no sound and records each request with its
 * volume, gain and times. The manager combines the requested volume with the stored master and
 * music volumes and passes the result to whichever backend is current. Volumes live in
 * PlayerPrefs, so the fixture clears these around each test and starts from the null backend.
 * Frames move the game clock and the real clock, which differ once the time scale is 0.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "tests/unit/core/EngineFixture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Closing comes first so that the deletion clears the values in memory and not those in an
    // opened file.
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    // A null pointer selects the null backend, which Null() below dereferences without a check.
    AudioManager::SetBackend(nullptr);
  }
  void TearDown() override {
    PlayerPrefs::Close();
    PlayerPrefs::DeleteAll();
    EngineTest::TearDown();
  }
  // Looked up anew at each call, so it follows a backend switch; a reference kept across
  // SetBackend would still mean the old one.
  NullAudioBackend& Null() { return *AudioManager::NullBackend(); }
};

}  // namespace

TEST_F(AudioTest, NullBackendRecordsNamesVolumesAndTimes) {
  Frames(30);
  AudioManager::Play("Scream", 0.2f);
  Time::timeScale = 0.0f;
  // The first 30 frames took both clocks to 0.5 s. With the time scale at 0 these 30 move only the
  // real clock, to 1.0 s.
  Frames(30);
  AudioManager::Play("PopUp");
  AudioManager::Play("Time Tick", 7.0f);  // clamped

  const auto& p = Null().played();
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].name, "Scream");
  EXPECT_FLOAT_EQ(p[0].volume, 0.2f);
  EXPECT_FLOAT_EQ(p[0].gain, 0.2f);
  EXPECT_NEAR(p[0].time, 0.5f, 1e-4);
  EXPECT_EQ(p[0].frame, 30);
  EXPECT_EQ(p[1].name, "PopUp");
  EXPECT_FLOAT_EQ(p[1].volume, 1.0f);
  EXPECT_NEAR(p[1].time, 0.5f, 1e-4) << "game time stood still";
  EXPECT_NEAR(p[1].realTime, 1.0f, 1e-4);
  EXPECT_FLOAT_EQ(p[2].volume, 1.0f);
  EXPECT_EQ(Null().CountOf("Scream"), 1);

  Runtime::Get().Reset();
  EXPECT_TRUE(Null().played().empty());
}

TEST_F(AudioTest, MasterVolumeScalesSoundsAndMusicVolumeOnlyMusic) {
  AudioManager::PlayMusic("Theme");
  EXPECT_TRUE(Null().musicPlaying());
  EXPECT_FLOAT_EQ(Null().musicGain(), 1.0f);
  AudioManager::SetMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(Null().musicGain(), 0.5f);
  AudioManager::SetMasterVolume(0.5f);
  // Music gain is the product of both volumes: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(Null().musicGain(), 0.25f);
  AudioManager::Play("Explosion", 0.8f);
  // The record keeps the requested 0.8 as volume, and the gain is 0.8 * 0.5 = 0.4. The music
  // volume, also 0.5, doesn't enter, or the gain would be 0.2.
  EXPECT_FLOAT_EQ(Null().played().back().volume, 0.8f);
  EXPECT_FLOAT_EQ(Null().played().back().gain, 0.4f);

  // The menu's music switch: both volumes to 0 silences everything.
  AudioManager::SetMasterVolume(0.0f);
  AudioManager::SetMusicVolume(0.0f);
  AudioManager::Play("PopDown");
  EXPECT_FLOAT_EQ(Null().played().back().gain, 0.0f);
  EXPECT_FLOAT_EQ(Null().musicGain(), 0.0f);

  AudioManager::SetMasterVolume(-3.0f);
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 0.0f);
  AudioManager::SetMasterVolume(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 0.0f);
  // An empty name is dropped before it is recorded, so the count stays at the two sounds above,
  // Explosion and PopDown.
  AudioManager::Play("", 1.0f);
  EXPECT_EQ(Null().played().size(), 2u);
}

TEST_F(AudioTest, VolumesPersistAcrossRuns) {
  std::string pattern = (fs::temp_directory_path() / "horde-audio-XXXXXX").string();
  // mkdtemp writes the final name into the buffer in place, so the path may be taken from pattern
  // only after this call.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;

  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 1.0f) << "first run: full volume";
  EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 1.0f);
  AudioManager::SetMasterVolume(0.0f);
  AudioManager::SetMusicVolume(0.25f);
  PlayerPrefs::Close();
  PlayerPrefs::DeleteAll();  // nothing left in memory: the next run reads the file
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 1.0f);

  ASSERT_TRUE(PlayerPrefs::Open(dir));
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 0.0f);
  EXPECT_FLOAT_EQ(AudioManager::MusicVolume(), 0.25f);
  EXPECT_EQ(PlayerPrefs::GetString(AudioManager::kMusicVolumeKey), "0.25");

  // A damaged value falls back to full volume.
  PlayerPrefs::SetString(AudioManager::kMasterVolumeKey, "loud");
  EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 1.0f);
  PlayerPrefs::Close();
  // With an error code, remove_all reports a failed cleanup there instead of throwing out of the
  // test.
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}

TEST_F(AudioTest, MusicFollowsABackendSwitchAndStopsOnReset) {
  AudioManager::PlayMusic("Theme");
  AudioManager::SetBackend(std::make_unique<NullAudioBackend>());
  EXPECT_TRUE(Null().musicPlaying()) << "the new backend picks the track up";
  EXPECT_EQ(Null().music(), "Theme");
  AudioManager::StopMusic();
  EXPECT_FALSE(AudioManager::IsMusicPlaying());
  AudioManager::PlayMusic("Theme");
  // The reset has to stop the track in the manager as well as in the backend; otherwise the next
  // backend switch would pick it up again.
  Runtime::Get().Reset();
  EXPECT_FALSE(AudioManager::IsMusicPlaying());
  EXPECT_FALSE(Null().musicPlaying());
}
