// Each behaviour's direction on a small fixture, called the way the agent calls it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "SteeringFixture.h"
#include "engine/steering/AlignmentBehavior.h"
#include "engine/steering/ArriveBehavior.h"
#include "engine/steering/CohesionBehavior.h"
#include "engine/steering/SeekBehavior.h"
#include "engine/steering/SeparationBehavior.h"

using namespace engine;

namespace {

// The list is built by hand instead of by a search, so a test may pass neighbours that lie beyond
// a behaviour's own radius. Offsets run from `self` to the other agent, and the third field is the
// squared distance. All of it is a snapshot: after a position or heading changes, the list has to
// be built again.
std::vector<Neighbor> Around(SteeringAgent* self, std::initializer_list<SteeringAgent*> others) {
  std::vector<Neighbor> out;
  for (SteeringAgent* o : others) {
    const Vector3 off = o->position - self->position;
    out.push_back(Neighbor{o, off, glm::dot(off, off), o->forward});
  }
  return out;
}

// The result starts at 123 in each component, so a behaviour that returns without writing it fails
// the zero checks below instead of passing by luck.
Vector3 Steer(SteeringBehavior& b, SteeringAgent* agent, const std::vector<Neighbor>& around = {}) {
  Vector3 steer(123.0f);
  b.GetSteeringBehaviorVector(steer, *agent, around);
  return steer;
}

// 1 means the same direction and -1 the opposite one. Length drops out, which is why the tests
// check magnitudes separately.
float Cos(Vector3 a, Vector3 b) { return glm::dot(Math::Normalized(a), Math::Normalized(b)); }

class BehaviorTest : public SteeringTest {};

TEST_F(BehaviorTest, SeekPullsTowardsTheTargetWithinMaxForce) {
  auto* agent = MakeAgent(Vector3(0, 0, 0));
  SeekBehavior seek;
  seek.SetTargetPosition(Vector3(10, 0, 0));
  Vector3 s = Steer(seek, agent);
  // From rest the raw force would be 4 / 0.2 = 20, twice the fixture's `maxForce` of 10, so the
  // length seen here is the limit.
  EXPECT_GT(Cos(s, Vector3(1, 0, 0)), 0.999f);
  EXPECT_NEAR(Math::Magnitude(s), settings->maxForce, 1e-4f);  // (desired − 0) / 0.2 s, limited
  // A slower response brings the force under the limit: 4 / 1 = 4, the maximum speed itself.
  seek.responseTime = 1.0f;
  EXPECT_NEAR(Math::Magnitude(Steer(seek, agent)), settings->maxSpeed, 1e-4f);

  // Moving sideways at full speed: the force cancels the sideways part and pushes on.
  agent->velocity = Vector3(0, 0, 4);
  // The wanted velocity is (4, 0, 0) and the present one (0, 0, 4), so over one second the force
  // is (4, 0, -4), about 5.7 long and not cut.
  s = Steer(seek, agent);
  EXPECT_GT(s.x, 0.0f);
  EXPECT_LT(s.z, 0.0f);
  EXPECT_LE(Math::Magnitude(s), settings->maxForce + 1e-4f);

  // The agent still has its sideways speed, so the zero shows that a missing target also means no
  // braking.
  seek.ClearTarget();
  EXPECT_EQ(Steer(seek, agent), Vector3(0));
}

TEST_F(BehaviorTest, SeekFollowsATransformInTheAgentsParentSpaceAndStopsWhenItIsGone) {
  auto* parent = GameObject::Create("horde");
  parent->transform()->SetLocalPosition(Vector3(100, 0, 0));
  auto* agent = MakeAgent(Vector3(0, 0, 0));
  // With `false` the local position stays (0, 0, 0), and the leader is at (0, 0, 10) in the
  // parent's space. Mixing the leader's world position with the agent's local one would give (100,
  // 0, 10), whose cosine with +z is only about 0.1.
  agent->transform()->SetParent(parent->transform(), false);  // at world (100, 0, 0)
  auto* leader = GameObject::Create("leader");
  leader->transform()->SetPosition(Vector3(100, 0, 10));  // straight ahead in the parent's space

  SeekBehavior seek;
  seek.SetTarget(leader->transform());
  EXPECT_GT(Cos(Steer(seek, agent), Vector3(0, 0, 1)), 0.999f);

  Object::Destroy(leader);
  // A frame runs between the destruction and the check, so the target need not vanish within the
  // `Destroy` call.
  Steps(1);
  EXPECT_FALSE(seek.HasTarget());
  agent->velocity = Vector3(0);
  EXPECT_EQ(Steer(seek, agent), Vector3(0));
}

TEST_F(BehaviorTest, SeekDesiredSpeedAboveMaxSpeedKeepsPushingAtFullSpeed) {
  auto* agent = MakeAgent(Vector3(0));
  agent->velocity = Vector3(settings->maxSpeed, 0, 0);
  SeekBehavior seek;
  seek.SetTargetPosition(Vector3(50, 0, 0));
  EXPECT_NEAR(Math::Magnitude(Steer(seek, agent)), 0.0f, 1e-5f);
  // The agent already moves at the wanted velocity, hence no force above. Asking for 6 while it
  // moves at 4 leaves a difference of 2 that never closes if the speed is held at the maximum.
  seek.desiredSpeed = settings->maxSpeed * 1.5f;
  EXPECT_GT(Steer(seek, agent).x, 1.0f);
}

TEST_F(BehaviorTest, ArriveSeeksFromFarAndBrakesInsideItsRadius) {
  settings->maxForce = 100.0f;  // no limit on the figures below
  auto* agent = MakeAgent(Vector3(0));
  ArriveBehavior arrive;
  arrive.slowingRadius = 4.0f;
  arrive.responseTime = 0.5f;

  arrive.SetTargetPosition(Vector3(20, 0, 0));
  Vector3 far = Steer(arrive, agent);
  EXPECT_GT(Cos(far, Vector3(1, 0, 0)), 0.999f);
  // 4 / 0.5 = 8, the same as a plain seek with this response time.
  EXPECT_NEAR(Math::Magnitude(far), settings->maxSpeed / 0.5f, 1e-4f);

  // Inside the radius at full speed towards the target: the force brakes...
  arrive.SetTargetPosition(Vector3(1, 0, 0));
  agent->velocity = Vector3(settings->maxSpeed, 0, 0);
  Vector3 near = Steer(arrive, agent);
  // At distance 1 of a radius of 4 the wanted speed is 4 * 0.25 = 1, so the force is (1 - 4) / 0.5
  // = -6.
  EXPECT_LT(near.x, 0.0f);
  // ...down to the desired speed, a quarter of the maximum at a quarter of the radius.
  EXPECT_NEAR(near.x, (settings->maxSpeed * 0.25f - settings->maxSpeed) / 0.5f, 1e-4f);

  // On the target: only brakes.
  arrive.SetTargetPosition(Vector3(0.01f, 0, 0));
  EXPECT_GT(Cos(Steer(arrive, agent), -agent->velocity), 0.999f);
}

TEST_F(BehaviorTest, ArriveBringsAnAgentToRestOnTheTarget) {
  // Here the behaviour sits in the shared settings and the agent runs it during the frames, unlike
  // the direct calls above. 250 frames at 50 a second give it five seconds to cover 6 units.
  settings->AddBehavior<ArriveBehavior>()->SetTargetPosition(Vector3(6, 0, 0));
  settings->GetBehavior<ArriveBehavior>()->slowingRadius = 3.0f;
  auto* agent = MakeAgent(Vector3(0));
  float furthest = 0.0f;
  for (int i = 0; i < 250; ++i) {
    Steps(1);
    // The end position alone would hide an agent that shot past the target and came back.
    furthest = std::max(furthest, agent->transform()->localPosition().x);
  }
  EXPECT_NEAR(agent->transform()->localPosition().x, 6.0f, 0.05f);
  EXPECT_LT(Math::Magnitude(agent->velocity), 0.05f);
  EXPECT_LT(furthest, 6.1f);  // no real overshoot
}

TEST_F(BehaviorTest, SeparationPushesAwayHarderWhenCloserAndIgnoresFarNeighbours) {
  auto* agent = MakeAgent(Vector3(0));
  auto* left = MakeAgent(Vector3(-1, 0, 0));
  auto* farRight = MakeAgent(Vector3(2.5f, 0, 0));
  SeparationBehavior sep;
  sep.radius = 2.0f;

  // `farRight` is in the list but 2.5 away, outside the radius of 2. If it counted, its push
  // towards -x would weaken the expected 10 * (1 - 1/2) = 5.
  Vector3 s = Steer(sep, agent, Around(agent, {left, farRight}));
  EXPECT_GT(Cos(s, Vector3(1, 0, 0)), 0.999f);
  EXPECT_NEAR(Math::Magnitude(s), settings->maxForce * 0.5f, 1e-4f);  // (1 − 1/2) of full force

  // Only the agent's `position` is moved, which is what `Around` reads. At 0.2 the closeness
  // factor rises from 0.5 to 0.9.
  left->position = Vector3(-0.2f, 0, 0);
  EXPECT_GT(Math::Magnitude(Steer(sep, agent, Around(agent, {left}))), Math::Magnitude(s));

  EXPECT_EQ(Steer(sep, agent, Around(agent, {farRight})), Vector3(0));
  EXPECT_EQ(Steer(sep, agent), Vector3(0));
}

TEST_F(BehaviorTest, SeparationPartsAgentsStandingOnTheSamePoint) {
  auto* a = MakeAgent(Vector3(3, 0, 3));
  auto* b = MakeAgent(Vector3(3, 0, 3));
  SeparationBehavior sep;
  // The offset is zero, so it gives no direction to push in. Each agent is asked on its own, and
  // the two answers still have to be opposite, or the pair would move off together. The push also
  // has to stay level.
  const Vector3 sa = Steer(sep, a, Around(a, {b}));
  const Vector3 sb = Steer(sep, b, Around(b, {a}));
  EXPECT_NEAR(Math::Magnitude(sa), settings->maxForce, 1e-4f);
  EXPECT_NEAR(Cos(sa, sb), -1.0f, 1e-5f);
  EXPECT_EQ(sa.y, 0.0f);
}

TEST_F(BehaviorTest, CohesionPullsTowardsTheNeighboursCentre) {
  auto* agent = MakeAgent(Vector3(0));
  auto* a = MakeAgent(Vector3(2, 0, 0));
  auto* b = MakeAgent(Vector3(0, 0, 2));
  auto* outside = MakeAgent(Vector3(-2.9f, 0, 0));
  CohesionBehavior coh;
  coh.radius = 2.5f;
  // `outside` is within the settings' neighbour radius of 3 but beyond this behaviour's 2.5. The
  // centre of the other two is (1, 0, 1), at distance √2, which gives 10 * 1.414 / 2.5, about 5.7.
  // Counting the third would drag the centre to negative x.
  Vector3 s = Steer(coh, agent, Around(agent, {a, b, outside}));
  EXPECT_GT(Cos(s, Vector3(1, 0, 1)), 0.9999f);
  EXPECT_NEAR(Math::Magnitude(s), settings->maxForce * std::sqrt(2.0f) / 2.5f, 1e-4f);
  EXPECT_EQ(Steer(coh, agent), Vector3(0));
}

TEST_F(BehaviorTest, AlignmentTurnsTowardsTheMeanHeading) {
  auto* agent = MakeAgent(Vector3(0), Vector3(0, 0, 1));
  auto* a = MakeAgent(Vector3(1, 0, 0), Vector3(1, 0, 0));
  auto* b = MakeAgent(Vector3(-1, 0, 0), Vector3(1, 0, 0.2f));
  AlignmentBehavior align;
  // Both neighbours face almost +x while the agent faces +z, so the force has to add x and take
  // away z.
  Vector3 s = Steer(align, agent, Around(agent, {a, b}));
  EXPECT_GT(s.x, 0.0f);
  EXPECT_LT(s.z, 0.0f);
  // Applying it turns the heading towards +x.
  EXPECT_GT(glm::dot(Math::Normalized(agent->forward + s * 0.01f), Vector3(1, 0, 0)),
            glm::dot(agent->forward, Vector3(1, 0, 0)));

  // The normalised sum of the two headings points the same way as their mean, so there is nothing
  // left to correct.
  agent->forward = Math::Normalized(a->forward + b->forward);
  EXPECT_LT(Math::Magnitude(Steer(align, agent, Around(agent, {a, b}))), 1e-4f);
}

}  // namespace
