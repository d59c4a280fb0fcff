// The agent's fixed step: summing, limits, application, enabling, and its neighbourhood.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "SteeringFixture.h"
#include "engine/core/Debug.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/SeekBehavior.h"
#include "engine/steering/SeparationBehavior.h"

using namespace engine;

namespace {

// Gives these tests their own suite name; settings, MakeAgent and Steps come from the fixture.
class AgentTest : public SteeringTest {};

// Moves through something else (a rigid body in the game): keeps the package off its velocity
// and records the acceleration it read in its own step.
class SelfMovingAgent : public SteeringAgent {
 public:
  // The default version changes velocity and moves the object, so the empty body leaves both to
  // other code.
  void ApplySteeringAcceleration() override {}
  // The base step runs first, so the value recorded is the one computed in this step and not the
  // previous one.
  void FixedUpdate() override {
    SteeringAgent::FixedUpdate();
    seen.push_back(acceleration);
  }
  std::vector<Vector3> seen;
};

// Keeps its agent on the ground, as a game agent would.
class GroundedAgent : public SteeringAgent {
 public:
  // The height is zeroed after the base validation, so nothing done there can bring it back.
  void ValidateVelocity() override {
    SteeringAgent::ValidateVelocity();
    velocity.y = 0.0f;
  }
};

// 2·(1, 0, 0) + 3·(0, 0, 1) = (2, 0, 3), about 3.6 long and under the limit, so it must come
// through unchanged. The disabled behaviour is not even called.
TEST_F(AgentTest, WeightedForcesAreSummedThenClampedToMaxForce) {
  auto* a = settings->AddBehavior<ConstantBehavior>(Vector3(1, 0, 0));
  auto* b = settings->AddBehavior<ConstantBehavior>(Vector3(0, 0, 1));
  auto* off = settings->AddBehavior<ConstantBehavior>(Vector3(0, 5, 0));
  a->weight = 2.0f;
  b->weight = 3.0f;
  off->enabled = false;
  auto* agent = MakeAgent(Vector3(0));
  Steps(1);
  EXPECT_EQ(agent->acceleration, Vector3(2, 0, 3));
  EXPECT_EQ(off->calls, 0);

  b->weight = 30.0f;  // |(2, 0, 30)| > maxForce 10
  Steps(1);
  EXPECT_NEAR(Math::Magnitude(agent->acceleration), settings->maxForce, 1e-4f);
  // Clamping must scale the whole vector. The ratio z/x stays 15; cutting the components one by
  // one would give (2, 0, 10) and a ratio of only 5.
  EXPECT_GT(agent->acceleration.z, 10.0f * agent->acceleration.x);
}

TEST_F(AgentTest, SpeedIsLimitedToMaxSpeedTimesThrottle) {
  settings->AddBehavior<ConstantBehavior>(Vector3(10, 0, 0));
  auto* agent = MakeAgent(Vector3(0));
  // At 0.2 per step, 50 steps would reach speed 10 if nothing limited it.
  Steps(50);
  EXPECT_NEAR(Math::Magnitude(agent->velocity), settings->maxSpeed, 1e-4f);

  agent->throttle = 0.25f;
  // A single step is enough: the lower limit cuts the speed at once instead of braking towards it.
  Steps(1);
  EXPECT_NEAR(Math::Magnitude(agent->velocity), settings->maxSpeed * 0.25f, 1e-4f);
  agent->throttle = 7.0f;  // out of range: taken as 1
  Steps(20);
  EXPECT_NEAR(Math::Magnitude(agent->velocity), settings->maxSpeed, 1e-4f);
  agent->throttle = 0.0f;
  Steps(1);
  EXPECT_EQ(agent->velocity, Vector3(0));
}

TEST_F(AgentTest, DefaultApplicationMovesAndTurnsTheObject) {
  settings->AddBehavior<ConstantBehavior>(Vector3(10, 0, 0));
  auto* agent = MakeAgent(Vector3(1, 0, 1), Vector3(0, 0, 1));
  Steps(1);
  // v = a·dt = (0.2, 0, 0); p += v·dt.
  EXPECT_NEAR(agent->velocity.x, 0.2f, 1e-6f);
  // The position uses the velocity just updated: 0.2 · 0.02 = 0.004. With the old velocity the
  // object would not have moved yet.
  EXPECT_NEAR(agent->transform()->localPosition().x, 1.0f + 0.2f * 0.02f, 1e-6f);
  EXPECT_GT(glm::dot(agent->transform()->forward(), Vector3(1, 0, 0)), 0.999f);

  // The force still points along x, so a rotation that stays at identity, facing +z, shows that
  // turning is really off.
  agent->orientToVelocity = false;
  agent->transform()->SetLocalRotation(Math::Identity());
  Steps(1);
  EXPECT_GT(glm::dot(agent->transform()->forward(), Vector3(0, 0, 1)), 0.999f);
  EXPECT_GT(glm::dot(agent->forward, Vector3(0, 0, 1)), 0.999f);
}

TEST_F(AgentTest, SkippedApplicationLeavesVelocityAndExposesTheCurrentAcceleration) {
  settings->AddBehavior<SeekBehavior>()->SetTargetPosition(Vector3(0, 0, 10));
  auto* agent = MakeAgent<SelfMovingAgent>(Vector3(0));
  // A non-zero start value makes any write to the velocity visible.
  agent->velocity = Vector3(1, 0, 0);
  Steps(3);
  EXPECT_EQ(agent->velocity, Vector3(1, 0, 0));
  EXPECT_EQ(agent->transform()->localPosition(), Vector3(0));
  // Three entries for three steps show one update per step, and make seen[0] valid below.
  ASSERT_EQ(agent->seen.size(), 3u);
  // Already in the very first step, and from the agent's current state.
  EXPECT_GT(agent->seen[0].z, 0.0f);
  EXPECT_LT(agent->seen[0].x, 0.0f);  // cancels the sideways velocity
  EXPECT_EQ(agent->seen.back(), agent->acceleration);

  // The game moves the object; the next step steers from where it now is.
  agent->transform()->SetLocalPosition(Vector3(0, 0, 20));
  // The target is at z = 10 and the object now at z = 20, so the pull must turn towards -z.
  Steps(1);
  EXPECT_EQ(agent->position, Vector3(0, 0, 20));
  EXPECT_LT(agent->acceleration.z, 0.0f);
}

TEST_F(AgentTest, DisabledAgentNeitherSteersNorIsSeenAndResumesWhenEnabled) {
  auto* constant = settings->AddBehavior<ConstantBehavior>(Vector3(10, 0, 0));
  auto* flock = MakeNeighborhood();
  auto* agent = MakeAgent(Vector3(0));
  auto* other = MakeAgent(Vector3(1, 0, 0));
  agent->Spawn(flock, Vector3(0));
  other->Spawn(flock, Vector3(1, 0, 0));
  Steps(1);
  std::vector<SteeringAgent*> found;
  flock->FindNeighbors(Vector3(0), 2.0f, found);
  // The search is around a point, not an agent, so the agent standing on that point is counted
  // too.
  EXPECT_EQ(found.size(), 2u);

  // Disabling acts at once: the checks up to the next Steps call see the acceleration cleared and
  // the agent gone from the search.
  agent->SetEnabled(false);
  const Vector3 v = agent->velocity, p = agent->transform()->localPosition();
  EXPECT_EQ(agent->acceleration, Vector3(0));
  flock->FindNeighbors(Vector3(0), 2.0f, found);
  EXPECT_EQ(found, std::vector<SteeringAgent*>{other});
  // Reset so that the count below covers only the five steps with one agent steering.
  constant->calls = 0;
  Steps(5);
  EXPECT_EQ(agent->velocity, v);
  EXPECT_EQ(agent->transform()->localPosition(), p);
  EXPECT_EQ(agent->acceleration, Vector3(0));
  EXPECT_EQ(constant->calls, 5);             // only the other agent's
  EXPECT_EQ(constant->lastSurroundings, 0);  // the disabled one is nobody's neighbour
  flock->FindNeighbors(Vector3(0), 2.0f, found);
  EXPECT_EQ(found, std::vector<SteeringAgent*>{other});

  agent->SetEnabled(true);
  Steps(1);
  EXPECT_EQ(agent->acceleration, Vector3(10, 0, 0));
  EXPECT_GT(agent->velocity.x, v.x);

  // Deactivating the object stops it the same way.
  agent->gameObject()->SetActive(false);
  // Already zero before another step has run.
  EXPECT_EQ(agent->acceleration, Vector3(0));
  Steps(1);
  EXPECT_EQ(agent->acceleration, Vector3(0));
}

TEST_F(AgentTest, NeighboursAllSteerFromTheSameSnapshot) {
  // Two agents pushing each other apart: the second must not see the first already moved.
  settings->AddBehavior<SeparationBehavior>();
  auto* flock = MakeNeighborhood();
  auto* a = MakeAgent(Vector3(-0.5f, 0, 0));
  auto* b = MakeAgent(Vector3(0.5f, 0, 0));
  a->Spawn(flock, Vector3(-0.5f, 0, 0));
  b->Spawn(flock, Vector3(0.5f, 0, 0));
  for (int i = 0; i < 10; ++i) {
    Steps(1);
    // Exact equality is intended. Had one agent moved before the other read its offset, the two
    // forces would no longer mirror each other.
    ASSERT_EQ(a->acceleration, -b->acceleration) << "step " << i;
    ASSERT_EQ(a->transform()->localPosition().x, -b->transform()->localPosition().x);
  }
  // Without this, two agents that never moved would also pass the symmetry checks.
  EXPECT_LT(a->transform()->localPosition().x, -0.5f);
}

TEST_F(AgentTest, GatheredNeighboursEqualABruteForceSearch) {
  settings->neighborRadius = 2.0f;
  auto* flock = MakeNeighborhood();
  // The fixed seed gives the same layout in each run.
  std::mt19937 rng(5u);
  std::uniform_real_distribution<float> d(-6.0f, 6.0f);
  std::vector<SteeringAgent*> agents;
  for (int i = 0; i < 120; ++i) {
    auto* a = MakeAgent(Vector3(0));
    a->Spawn(flock, Vector3(d(rng), 0, d(rng)));
    agents.push_back(a);
  }
  // A neighbour at distance zero has no direction but must still be reported.
  agents[7]->Spawn(flock, agents[3]->position);  // two on one spot
  // A disabled agent has to be missing from the gathered lists, just as the brute-force search
  // leaves it out.
  agents[9]->SetEnabled(false);
  flock->Step();
  std::vector<Neighbor> around;
  for (auto* a : agents) {
    if (!a->enabled()) continue;
    flock->GatherNeighbors(*a, around);
    std::vector<SteeringAgent*> got, want;
    for (const Neighbor& n : around) {
      got.push_back(n.agent);
      EXPECT_EQ(n.offset, n.agent->position - a->position);
      EXPECT_EQ(n.forward, n.agent->forward);
    }
    for (auto* b : agents)
      if (b != a && b->enabled() && glm::distance(b->position, a->position) <= 2.0f)
        want.push_back(b);
    // Gathering promises no order, so both lists are sorted by pointer. A neighbour reported twice
    // would still show up as a difference.
    std::sort(got.begin(), got.end());
    std::sort(want.begin(), want.end());
    ASSERT_EQ(got, want);
  }
}

TEST_F(AgentTest, AgentReenabledAfterTheFlockSteppedStillSteersThatStep) {
  // Enables its agent from FixedUpdate, after the flock's batch of this step has run.
  class Enabler : public Behaviour {
   public:
    SteeringAgent* target = nullptr;
    bool armed = false;
    void FixedUpdate() override {
      if (armed) target->SetEnabled(true);
      // Cleared after the first use, so the agent is enabled in one chosen step only.
      armed = false;
    }
  };
  settings->AddBehavior<ConstantBehavior>(Vector3(0, 0, 5));
  auto* flock = MakeNeighborhood();
  auto* first = MakeAgent(Vector3(0));
  first->Spawn(flock, Vector3(0));
  auto* enabler = GameObject::Create("enabler")->AddComponent<Enabler>();
  auto* late = MakeAgent(Vector3(1, 0, 0));
  late->Spawn(flock, Vector3(1, 0, 0));
  enabler->target = late;
  Steps(1);
  late->SetEnabled(false);
  enabler->armed = true;
  // Taken while the agent is disabled, as the baseline for the gain checked below.
  const Vector3 before = late->velocity;
  Steps(1);
  EXPECT_TRUE(late->enabled());
  // The batch ran while this agent was disabled, so the force must have been computed later in the
  // same step.
  EXPECT_EQ(late->acceleration, Vector3(0, 0, 5));
  EXPECT_GT(late->velocity.z, before.z);
}

TEST_F(AgentTest, TagFiltersNarrowWhatBehavioursAndTheNeighbourhoodSee) {
  auto* flockOnly = settings->AddBehavior<ConstantBehavior>();
  flockOnly->tagFilter = SteeringTagSet{"Flock"};
  auto* everyone = settings->AddBehavior<ConstantBehavior>();
  auto* flock = MakeNeighborhood();
  auto* agent = MakeAgent(Vector3(0), Vector3(0, 0, 1), "Flock");
  auto* zombie = MakeAgent(Vector3(1, 0, 0), Vector3(0, 0, 1), "Flock");
  auto* human = MakeAgent(Vector3(0, 0, 1), Vector3(0, 0, 1), "Human");
  for (auto* x : {agent, zombie, human}) x->Spawn(flock, x->position);

  std::vector<Neighbor> around;
  Steps(1);
  flock->GatherNeighbors(*agent, around);
  // Gathering returns both neighbours whatever their tags; a behaviour's own filter is applied
  // later, in ComputeSteering. That is why the two behaviours then see 1 and 2.
  ASSERT_EQ(around.size(), 2u);
  agent->ComputeSteering(around);
  EXPECT_EQ(flockOnly->lastSurroundings, 1);
  EXPECT_EQ(everyone->lastSurroundings, 2);

  // A retagged neighbour is seen by its new tag at the next step.
  human->gameObject()->tag = "Flock";
  Steps(1);
  flock->GatherNeighbors(*agent, around);
  agent->ComputeSteering(around);
  EXPECT_EQ(flockOnly->lastSurroundings, 2);

  // The neighbourhood's own filter hides members from everyone; they still steer themselves.
  human->gameObject()->tag = "Human";
  flock->tagFilter = SteeringTagSet{"Flock"};
  everyone->calls = 0;
  Steps(1);
  flock->GatherNeighbors(*agent, around);
  // With the filter on the neighbourhood itself, the human is missing from the gathered list and
  // only the zombie is left.
  EXPECT_EQ(around.size(), 1u);
  // One step of three agents: the hidden human still makes its own call.
  EXPECT_EQ(everyone->calls, 3);
}

TEST_F(AgentTest, BehaviourThatCannotUseTagFilterSeesEveryNeighbour) {
  class Wander : public ConstantBehavior {
   public:
    // Answering false makes the agent ignore tagFilter, even one like "Nobody" that matches no
    // neighbour here.
    bool CanUseTagFilter() const override { return false; }
  };
  auto* wander = settings->AddBehavior<Wander>();
  wander->tagFilter = SteeringTagSet{"Nobody"};
  auto* agent = MakeAgent(Vector3(0));
  auto* other = MakeAgent(Vector3(1, 0, 0));
  // The list is built by hand, so the test needs no neighbourhood and no step.
  std::vector<Neighbor> around{Neighbor{other, Vector3(1, 0, 0), 1.0f}};
  agent->ComputeSteering(around);
  EXPECT_EQ(wander->lastSurroundings, 1);
  EXPECT_EQ(wander->lastAgent, agent);
}

TEST_F(AgentTest, MaxNeighborsKeepsTheNearest) {
  settings->maxNeighbors = 2;
  auto* flock = MakeNeighborhood();
  auto* agent = MakeAgent(Vector3(0));
  agent->Spawn(flock, Vector3(0));
  std::vector<SteeringAgent*> others;
  // Deliberately unsorted: keeping the first two found would give 2.5 and 0.5 instead of 0.5 and
  // 1.0.
  for (float x : {2.5f, 0.5f, 2.0f, 1.0f}) {
    auto* o = MakeAgent(Vector3(x, 0, 0));
    o->Spawn(flock, Vector3(x, 0, 0));
    others.push_back(o);
  }
  Steps(1);
  std::vector<Neighbor> around;
  flock->GatherNeighbors(*agent, around);
  ASSERT_EQ(around.size(), 2u);
  std::vector<float> d{around[0].offset.x, around[1].offset.x};
  // The two nearest may come back in either order.
  std::sort(d.begin(), d.end());
  EXPECT_EQ(d, (std::vector<float>{0.5f, 1.0f}));
}

TEST_F(AgentTest, NeighbourhoodBoundsAndPlaneValidateTheMovement) {
  settings->AddBehavior<ConstantBehavior>(Vector3(10, 10, 0));
  auto* flock = MakeNeighborhood();
  flock->SetBounds(Vector3(0), Vector3(4, 100, 4));  // x in [-2, 2]
  flock->planar = true;
  auto* agent = MakeAgent(Vector3(0));
  agent->Spawn(flock, Vector3(5, 0, 0));  // outside: clamped
  EXPECT_EQ(agent->transform()->localPosition(), Vector3(2, 0, 0));
  // The force keeps pushing outwards along x, so the agent has to be held at the edge in step
  // after step.
  Steps(20);
  // The force has a y part of 10, which the planar flock must remove from the velocity.
  EXPECT_EQ(agent->velocity.y, 0.0f);
  EXPECT_EQ(agent->transform()->localPosition().x, 2.0f);
  EXPECT_EQ(agent->transform()->localPosition().y, 0.0f);

  agent->position = Vector3(1, 0, -3);
  // False reports that the position had to be corrected: z = -3 is moved to the edge at -2. The
  // second call finds nothing to change and returns true.
  EXPECT_FALSE(agent->ValidatePosition());
  EXPECT_EQ(agent->position, Vector3(1, 0, -2));
  EXPECT_TRUE(agent->ValidatePosition());
}

TEST_F(AgentTest, OverriddenVelocityValidationIsUsedByTheDefaultApplication) {
  settings->AddBehavior<ConstantBehavior>(Vector3(0, 10, 0));
  auto* agent = MakeAgent<GroundedAgent>(Vector3(0));
  Steps(3);
  // The force points straight up and the override removes that part, so nothing is left to move
  // the agent.
  EXPECT_EQ(agent->velocity, Vector3(0));
  EXPECT_EQ(agent->transform()->localPosition(), Vector3(0));
}

TEST_F(AgentTest, SpawnJoinsOneNeighbourhoodAndClearsTheMotion) {
  auto* first = MakeNeighborhood();
  auto* second = MakeNeighborhood();
  auto* agent = MakeAgent(Vector3(0));
  agent->velocity = Vector3(3, 0, 0);
  // Spawning sets the place, joins the flock and drops the velocity left over from before.
  agent->Spawn(first, Vector3(1, 0, 2));
  EXPECT_EQ(agent->neighborhood(), first);
  EXPECT_EQ(agent->velocity, Vector3(0));
  EXPECT_EQ(agent->transform()->localPosition(), Vector3(1, 0, 2));
  // Joining a second flock must also leave the first, or the agent would be listed in both.
  agent->Spawn(second, Vector3(0));
  EXPECT_EQ(first->agentCount(), 0);
  EXPECT_EQ(second->agents(), std::vector<SteeringAgent*>{agent});
  // A null neighbourhood means leaving the current one without joining another.
  agent->Spawn(nullptr, Vector3(0));
  EXPECT_EQ(second->agentCount(), 0);
  EXPECT_EQ(agent->neighborhood(), nullptr);
}

TEST_F(AgentTest, DestroyedNeighbourhoodOrAgentLeavesNoDanglingLink) {
  settings->AddBehavior<CohesionBehavior>();
  auto* flock = MakeNeighborhood();
  auto* a = MakeAgent(Vector3(0));
  auto* b = MakeAgent(Vector3(1, 0, 0));
  a->Spawn(flock, Vector3(0));
  b->Spawn(flock, Vector3(1, 0, 0));
  Steps(1);
  Object::Destroy(b->gameObject());
  // The removal is checked after a step has followed Destroy; b must not be used from here on.
  Steps(1);
  EXPECT_EQ(flock->agents(), std::vector<SteeringAgent*>{a});
  std::vector<SteeringAgent*> found;
  flock->FindNeighbors(Vector3(0), 5.0f, found);
  EXPECT_EQ(found, std::vector<SteeringAgent*>{a});

  Object::Destroy(flock->gameObject());
  Steps(1);
  // The agent outlives its flock, so its link has to be cleared and not left pointing at a
  // destroyed object.
  EXPECT_EQ(a->neighborhood(), nullptr);
  Steps(2);  // steers alone
  // Cohesion without neighbours gives no force.
  EXPECT_EQ(a->acceleration, Vector3(0));
}

TEST_F(AgentTest, AgentWithoutSettingsDoesNotSteerAndSaysWhy) {
  std::vector<std::string> errors;
  Debug::SetSink([&](LogType t, const std::string& m) {
    if (t == LogType::Error) errors.push_back(m);
  });
  auto* agent = MakeAgent(Vector3(0));
  agent->activeSettings = nullptr;
  agent->velocity = Vector3(1, 0, 0);
  Steps(3);
  // The sink writes to the local errors vector, so it is removed before that goes out of scope.
  Debug::SetSink(nullptr);
  EXPECT_EQ(agent->acceleration, Vector3(0));
  EXPECT_EQ(agent->velocity, Vector3(0));  // no settings: no speed allowed
  // Three steps, one message: the problem is reported once and not per step.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("activeSettings"), std::string::npos);
}

TEST_F(AgentTest, BrokenBehaviourForceIsIgnored) {
  // Added to the sum, a NaN would spoil the x of the total. Only this behaviour's share may be
  // dropped, so the other still gives (1, 0, 0).
  settings->AddBehavior<ConstantBehavior>(Vector3(NAN, 0, 0));
  settings->AddBehavior<ConstantBehavior>(Vector3(1, 0, 0));
  Debug::SetSink([](LogType, const std::string&) {});
  auto* agent = MakeAgent(Vector3(0));
  Steps(1);
  Debug::SetSink(nullptr);
  EXPECT_EQ(agent->acceleration, Vector3(1, 0, 0));
}

TEST_F(AgentTest, SeekingFlockGathersAtTheTargetWithoutPilingUp) {
  settings->maxSpeed = 5.0f;
  settings->neighborRadius = 2.0f;
  auto* seek = settings->AddBehavior<SeekBehavior>();
  seek->SetTargetPosition(Vector3(20, 0, 20));
  auto* sep = settings->AddBehavior<SeparationBehavior>();
  sep->radius = 1.0f;
  sep->weight = 3.0f;
  auto* flock = MakeNeighborhood();
  flock->planar = true;
  std::vector<SteeringAgent*> agents;
  for (int i = 0; i < 40; ++i) {
    auto* a = MakeAgent(Vector3(0));
    // Forty agents start on a grid of 8 by 5, one unit apart: i = 13 lands on (5, 0, 1).
    a->Spawn(flock, Vector3(static_cast<float>(i % 8), 0, static_cast<float>(i / 8)));
    agents.push_back(a);
  }
  // 500 steps of 0.02 s are 10 s. The farthest start is about 28 units from the target, under 6 s
  // at speed 5, which leaves time to settle.
  Steps(500);
  float nearest = 1e9f;
  for (auto* a : agents) {
    EXPECT_LT(glm::distance(a->transform()->localPosition(), Vector3(20, 0, 20)), 6.0f);
    for (auto* b : agents)
      if (a != b)
        nearest = std::min(nearest, glm::distance(a->transform()->localPosition(),
                                                  b->transform()->localPosition()));
  }
  // Seeking presses the agents together while separation pushes them apart, so the closest pair
  // may be nearer than the radius of 1, but not on one spot.
  EXPECT_GT(nearest, 0.3f);
}

}  // namespace
