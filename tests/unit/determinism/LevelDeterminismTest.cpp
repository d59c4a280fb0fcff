// The same seed and the same input play the same level, frame for frame: the first city as the
// benchmarks build it (houses, props, the full population at the largest spawn counts, a horde
// of 300 throwing at the fire rate) with the leader steered round the benchmarks' circle, run on
// the virtual clock at the game's frame rate. The world's fingerprint is every active body's
// pose and velocities (exact float bits) and the census.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "bench/support/BenchLevel.h"
#include "engine/core/Application.h"
#include "engine/core/Fingerprint.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/world/WorldCensus.h"

namespace {

constexpr uint32_t kSeed = 20240611;
constexpr int kFrames = 900;  // 15 s of game at 60 frames a second: 750 fixed steps, 15 throws

struct Played {
  std::string hash;
  WorldCensus census;
};

// Builds the level from the seed, plays kFrames frames and fingerprints what is left.
Played PlayFirstCity() {
  using namespace engine;
  const int rate = Application::targetFrameRate;
  Application::targetFrameRate = 60;
  Random::InitState(kSeed);
  bench::FirstCityOptions options;
  options.frame = Runtime::Get().FrameSeconds();
  bench::BuildFirstCity(options);
  for (int i = 0; i < kFrames; ++i) Runtime::Get().Step();

  Played out;
  Fingerprint f;
  f.Int(Time::frameCount);
  f.Int(Time::fixedStepCount);
  // Every active body in creation order: the leader, the horde, humans, soldiers, cars.
  for (Rigidbody* body : GameObject::FindObjectsOfType<Rigidbody>()) {
    const GameObject* go = body->gameObject();
    f.Text(go->name);
    const Transform* t = go->transform();
    f.Vector(t->position());
    const Quaternion q = t->rotation();
    for (float c : {q.w, q.x, q.y, q.z}) f.Float(c);
    f.Vector(body->velocity());
    f.Vector(body->angularVelocity());
  }
  out.census = WorldCensus::Take();
  const WorldCensus& c = out.census;
  for (int n : {c.zombies, c.humans, c.stunnedHumans, c.soldiers, c.cars, c.policeCars, c.meteors,
                c.houses})
    f.Int(n);
  out.hash = Fingerprint::Hex(f.value());
  Runtime::Get().Reset();
  Application::targetFrameRate = rate;
  return out;
}

TEST(LevelDeterminismTest, TheSameSeedAndInputPlayTheSameFirstCity) {
  const Played first = PlayFirstCity();
  const Played second = PlayFirstCity();
  EXPECT_EQ(first.hash, second.hash) << "two runs in one process played differently";
  // Something happened worth fingerprinting: the horde and the population are out.
  EXPECT_GT(first.census.zombies, 0);
  EXPECT_GT(first.census.humans + first.census.stunnedHumans, 0);
  EXPECT_GT(first.census.soldiers, 0);
  EXPECT_GT(first.census.cars + first.census.policeCars, 0);
  // The pinned play of this level. A different value means the game plays differently: some
  // body moved, turned or sped otherwise, or an actor came or went at another time. Re-pin only
  // on purpose, and say in the commit why play changed. The optimised and the sanitizer builds
  // play the same bits (x86-64 SSE arithmetic, no fast-math); one value holds for both.
  EXPECT_EQ(first.hash, "ec3350a7b8f4fbe4");
}

}  // namespace
