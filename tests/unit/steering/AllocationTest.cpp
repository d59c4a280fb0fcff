// A warmed-up flock steps without touching the heap. Counts every operator new of the binary
// while a window is open.
// The replacements pair malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#include <cstdlib>
#include <new>
#include <random>

#include "SteeringFixture.h"
#include "engine/steering/AlignmentBehavior.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/SeekBehavior.h"
#include "engine/steering/SeparationBehavior.h"

namespace {
bool counting = false;
long allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace engine;

class AllocationTest : public SteeringTest {};

TEST_F(AllocationTest, SteadyFlockStepAllocatesNothing) {
  auto* leader = GameObject::Create("leader");
  settings->AddBehavior<SeparationBehavior>()->radius = 1.0f;
  settings->AddBehavior<CohesionBehavior>();
  settings->AddBehavior<AlignmentBehavior>();
  settings->AddBehavior<SeekBehavior>()->SetTarget(leader->transform());
  settings->GetBehavior<CohesionBehavior>()->tagFilter = SteeringTagSet{"Flock"};
  auto* flock = MakeNeighborhood();
  std::mt19937 rng(3u);
  std::uniform_real_distribution<float> d(-8.0f, 8.0f);
  std::vector<SteeringAgent*> agents;
  for (int i = 0; i < 200; ++i) {
    auto* a = MakeAgent(Vector3(0));
    a->Spawn(flock, Vector3(d(rng), 0, d(rng)));
    agents.push_back(a);
  }
  Steps(20);  // buffers reach their size

  // The counter sees allocations at all (the replacement is the one in use).
  static int* volatile probe = nullptr;  // volatile: the pair cannot be optimised away
  counting = true;
  probe = new int(1);
  counting = false;
  delete probe;
  ASSERT_EQ(allocations, 1);

  allocations = 0;
  counting = true;
  for (int step = 0; step < 10; ++step) {
    flock->Step();
    for (auto* a : agents) a->ApplySteeringAcceleration();
  }
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
