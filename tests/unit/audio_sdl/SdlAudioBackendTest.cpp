/*
 * Plays sounds and music through the SDL backend on SDL's dummy driver, so the test runs on
 * machines without a sound card.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "engine/audio/AudioManager.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/storage/PlayerPrefs.h"

using namespace engine;

TEST(SdlAudioBackendTest, PlaysSynthesisedSoundsAndLoopsMusicOnTheDummyDevice) {
  // SDL reads this variable when audio starts, so it must be set before the backend is
  // constructed.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  PlayerPrefs::DeleteAll();
  auto owned = std::make_unique<SdlAudioBackend>();
  // Taken before ownership moves to the manager; the pointer may be used only until
  // SetBackend(nullptr) below.
  SdlAudioBackend* sdl = owned.get();
  ASSERT_TRUE(sdl->IsOpen());
  AudioManager::SetBackend(std::move(owned));
  AudioManager::Preload({"Scream", "Explosion"});

  AudioManager::Play("Scream", 0.2f);
  // A sound that wasn't preloaded still starts, which brings the count to 2.
  AudioManager::Play("Never Preloaded");
  EXPECT_EQ(sdl->soundsStarted(), 2);
  AudioManager::PlayMusic("Theme");
  EXPECT_TRUE(sdl->IsMusicPlaying());
  AudioManager::StopMusic();
  EXPECT_FALSE(sdl->IsMusicPlaying());

  AudioManager::SetMasterVolume(0.0f);  // muted: nothing new starts
  AudioManager::Play("Explosion");
  EXPECT_EQ(sdl->soundsStarted(), 2);

  AudioManager::SetBackend(nullptr);  // closes the device
  PlayerPrefs::DeleteAll();
}
