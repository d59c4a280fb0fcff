/*
 * Generates each effect and the music loop as 16-bit samples and checks length, loudness, quiet
 * ends and repeatability. The samples are compared directly, so no audio device is needed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SoundSynth.h"

using engine::SoundSynth;

// Every sound name the game plays.
static const std::vector<std::string> kNames = {
    "PopUp",       "PopDown",   "Upgrade Success", "Upgrade Fail", "Another Minion",
    "Switch Skin", "Buy Skin",  "Time Rush",       "Time Tick",    "Meteor Fall",
    "Scream",      "Explosion", "Zombie Attack",   "Devil Smile",  "Zombie Death"};

TEST(SoundSynthTest, EveryNameGetsAShortAudibleSoundOfItsOwn) {
  // Whole sample vectors are the keys, so two names with identical sound would collapse into one
  // entry and make the set smaller than the name list.
  std::set<std::vector<int16_t>> distinct;
  for (const std::string& name : kNames) {
    auto s = SoundSynth::Effect(name, 22050);
    // The bounds are 0.12 s and 0.45 s at 22050 samples per second, about 2646 and 9922 samples,
    // with one sample of slack for rounding.
    EXPECT_GE(s.size(), size_t(0.12 * 22050) - 1) << name;
    EXPECT_LE(s.size(), size_t(0.45 * 22050) + 1) << name;
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
    EXPECT_GT(peak, 3000) << name << " is too quiet";
    EXPECT_LT(std::abs(int(s.back())), 200) << name << " ends with a click";
    EXPECT_EQ(s, SoundSynth::Effect(name, 22050)) << "the same name, the same sound";
    // The move may empty s, so it has to come after the other checks.
    distinct.insert(std::move(s));
  }
  EXPECT_EQ(distinct.size(), kNames.size());
}

TEST(SoundSynthTest, MusicLoopIsFourSecondsAndStartsAndEndsNearSilence) {
  auto m = SoundSynth::MusicLoop("Theme", 22050);
  // The integer division gives 5512 samples per step, and 16 steps give 88192, eight fewer than an
  // exact four seconds.
  EXPECT_EQ(m.size(), size_t(22050 / 4) * 16);
  EXPECT_LT(std::abs(int(m.front())), 200);
  EXPECT_LT(std::abs(int(m.back())), 200);
  EXPECT_TRUE(SoundSynth::Effect("x", 0).empty());
}
