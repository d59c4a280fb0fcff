// The leader's joystick steering, the horde agent's leader zone and the wander behaviour.
#include <cmath>

#include "WorldFixture.h"
#include "engine/steering/Neighborhood.h"
#include "engine/steering/SteeringSettings.h"
#include "game/world/WanderingBehavior.h"

namespace {

// Heading in degrees within ±180, taken from the forward vector's ground components. Passing x
// before z makes +z read 0 and +x read 90, and a diagonal towards -x and -z gives atan2(-0.707,
// -0.707), which is -135. Pitch is left out because f.y is never read.
float Yaw(const engine::Transform* t) {
  const Vector3 f = t->forward();
  return std::atan2(f.x, f.z) * engine::Math::Rad2Deg;
}

// Pushes every agent along +x at its maximum force.
class PushX : public engine::SteeringBehavior {
 public:
  // A constant force that ignores neighbours and position, so the tests can work out the resulting
  // velocity by hand from the settings.
  void GetSteeringBehaviorVector(Vector3& steer, engine::SteeringAgent& agent,
                                 std::span<const engine::Neighbor>) override {
    steer = Vector3(agent.MaxForce(), 0.0f, 0.0f);
  }
};

}  // namespace

class RozidorMovementTest : public WorldTest {};

TEST_F(RozidorMovementTest, JoystickTurnsAndMovesTheLeaderAtFullSpeedWhateverTheDeflection) {
  SetStats(Stats{.speed = 1.2f});
  BuildLevel();
  Frames(1);
  ASSERT_FLOAT_EQ(leader->speed, 9.0f);  // 1.2 × 7.5
  // Until this flag is set the leader runs straight ahead and the joystick values below would have
  // no effect.
  leader->SetIsFirstGamePlayTouch(true);

  // The joystick's x and y become the world's x and z. A push of 0.1 expects the same result as a
  // full one, and the diagonal is brought to length 1, so each axis covers 0.7071 × 9 ≈ 6.36
  // units.
  struct Case {
    Vector3 touch;
    float yaw;
    Vector3 direction;
  } cases[] = {
      {{0.0f, 1.0f, 0.0f}, 0.0f, {0.0f, 0.0f, 1.0f}},
      {{1.0f, 0.0f, 0.0f}, 90.0f, {1.0f, 0.0f, 0.0f}},
      {{0.1f, 0.0f, 0.0f}, 90.0f, {1.0f, 0.0f, 0.0f}},
      {{-0.3f, -0.3f, 0.0f}, -135.0f, {-0.70710678f, 0.0f, -0.70710678f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "joystick " << c.touch.x << ", " << c.touch.y);
    level->touch = c.touch;
    // Lets the new joystick value reach the body before the start is noted, so the measured second
    // holds one heading only. The leader is not put back between cases, hence the difference of
    // positions.
    Frames(2);
    EXPECT_NEAR(Yaw(rozidor->transform()), c.yaw, 0.01f);
    const Vector3 start = rozidor->transform()->position();
    RunFor(1.0);
    const Vector3 moved = rozidor->transform()->position() - start;
    // At speed 9 a fixed step of 0.02 s covers 0.18 units, so 0.2 tolerates one step more or less
    // within the second.
    EXPECT_NEAR(moved.x, c.direction.x * 9.0f, 0.2f);
    EXPECT_NEAR(moved.y, 0.0f, 1e-4f);
    EXPECT_NEAR(moved.z, c.direction.z * 9.0f, 0.2f);
    EXPECT_NEAR(engine::Math::Magnitude(leader->playerRozidorBody->velocity()), 9.0f, 1e-3f);
  }
}

TEST_F(RozidorMovementTest, ReleasingTheJoystickStopsTheLeaderFacingHisLastDirection) {
  BuildLevel();
  Frames(1);
  leader->SetIsFirstGamePlayTouch(true);
  level->touch = Vector3(1.0f, 0.0f, 0.0f);
  Frames(5);
  level->touch = Vector3(0.0f);
  Frames(3);
  EXPECT_EQ(leader->playerRozidorBody->velocity(), Vector3(0.0f));
  const Vector3 at = rozidor->transform()->position();
  RunFor(0.5);
  EXPECT_LT(GroundDistance(rozidor->transform()->position(), at), 1e-4f);
  EXPECT_NEAR(Yaw(rozidor->transform()), 90.0f, 0.01f);
  // The last push outlives the release, already mapped to the ground plane; only the body's
  // velocity drops to zero.
  EXPECT_EQ(leader->vectorVelocity, Vector3(1.0f, 0.0f, 0.0f));
}

TEST_F(RozidorMovementTest, BeforeTheFirstTouchTheLeaderRunsForwardAndIgnoresTheJoystick) {
  BuildLevel();
  level->touch = Vector3(1.0f, 0.0f, 0.0f);  // the level controller has not passed it on yet
  RunFor(1.0);
  EXPECT_NEAR(Yaw(rozidor->transform()), 0.0f, 1e-3f);
  // The default speed stat of 1 gives 1 × 7.5 units per second, straight along +z.
  EXPECT_NEAR(rozidor->transform()->position().z, 7.5f, 0.2f);
  EXPECT_NEAR(rozidor->transform()->position().x, 0.0f, 1e-4f);
}

TEST_F(RozidorMovementTest, WithoutALevelControllerTheSteeredLeaderStandsStill) {
  // With no level controller registered there is no joystick to read. The leader has to take that
  // as no input, even once the first touch has ended his run forward.
  BuildLevel(8, /*withLevel=*/false);
  Frames(1);
  leader->SetIsFirstGamePlayTouch(true);
  RunFor(0.2);
  EXPECT_EQ(leader->playerRozidorBody->velocity(), Vector3(0.0f));
}

TEST_F(RozidorMovementTest, ZoneBoundaryCountsAsInsideOnTheGroundPlane) {
  BuildLevel();
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 20.0f));
  auto* agent = z->flockPathReference;
  // This is a squared distance, so the zone's radius is 4: an offset of 4.01 gives 16.08 and falls
  // outside.
  ASSERT_EQ(agent->distanceFromTarget, 16.0f);
  // The zone is centred on the steering point, so the offsets are added to that and not to the
  // leader's own position.
  const Vector3 point = leader->GetSteeringPoint()->position();
  struct Case {
    Vector3 offset;
    bool inside;
  } cases[] = {
      {{4.0f, 0.0f, 0.0f}, true},   // exactly on the boundary
      {{0.0f, 7.0f, -4.0f}, true},  // height does not count
      {{4.01f, 0.0f, 0.0f}, false},
      {{3.0f, 0.0f, 2.7f}, false},  // 9 + 7.29 > 16
  };
  for (const Case& c : cases) {
    z->transform()->SetPosition(point + c.offset);
    // Called directly, with no frame in between, so neither physics nor steering can shift the
    // zombie off the exact offset.
    agent->CheckDistanceFromTarget();
    EXPECT_EQ(agent->isInsideZone, c.inside)
        << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
  }
  // With no target even a zombie standing on the point itself, at distance zero, counts as
  // outside.
  agent->SetUpTarget(nullptr);
  z->transform()->SetPosition(point);
  agent->CheckDistanceFromTarget();
  EXPECT_FALSE(agent->isInsideZone);
}

TEST_F(RozidorMovementTest, InsideTheZoneAZombieMovesAtHalfSpeedAndFacesTheLeader) {
  BuildLevel();
  auto settings = std::make_shared<engine::SteeringSettings>();
  // Far above the 1 unit per second that one step can reach, so the force alone decides the
  // velocity and the limit does not interfere.
  settings->maxSpeed = 100.0f;
  settings->maxForce = 50.0f;
  settings->AddBehavior<PushX>();
  Zombie* inside = Spawn(Vector3(0.0f));
  Zombie* outside = Spawn(Vector3(0.0f));
  const Vector3 point = leader->GetSteeringPoint()->position();
  // Squared distances of 9 and 900 against the zone's 16 put one zombie clearly on each side.
  Float(inside, point + Vector3(0.0f, 1.0f, -3.0f));  // behind the point, the leader ahead (+z)
  Float(outside, point + Vector3(0.0f, 1.0f, -30.0f));
  // Both get the same settings and push, which leaves the zone to account for the different
  // results.
  for (Zombie* z : {inside, outside}) {
    z->flockPathReference->activeSettings = settings;
    z->flockPathReference->SetNeighborhood(nullptr);
  }
  // One fixed step: v = 0 + 50 × 0.02 along +x.
  const long step = engine::Time::fixedStepCount;
  while (engine::Time::fixedStepCount == step) Frames(1);
  EXPECT_TRUE(inside->flockPathReference->isInsideZone);
  EXPECT_FALSE(outside->flockPathReference->isInsideZone);
  // Half of the 1.0 reached outside. The push is sideways, so facing the leader cannot be mistaken
  // for facing along the velocity.
  EXPECT_NEAR(inside->bodyReference->velocity().x, 0.5f, 1e-4f);
  EXPECT_NEAR(outside->bodyReference->velocity().x, 1.0f, 1e-4f);
  EXPECT_NEAR(Yaw(inside->transform()), 0.0f, 0.01f);     // towards the leader
  EXPECT_NEAR(Yaw(outside->transform()), 90.0f, 0.01f);   // along its velocity
  EXPECT_NEAR(inside->transform()->up().y, 1.0f, 1e-4f);  // upright
}

TEST_F(RozidorMovementTest, HordeSpeedLimitGrowsWithTheSpeedStat) {
  SetStats(Stats{.speed = 2.0f});
  BuildLevel();
  auto settings = std::make_shared<engine::SteeringSettings>();
  settings->maxSpeed = 3.0f;
  // One step adds 1000 × 0.02 = 20 units per second, well past the limit, so the final speed shows
  // the limit itself.
  settings->maxForce = 1000.0f;
  settings->AddBehavior<PushX>();
  Zombie* z = Spawn(Vector3(0.0f));
  EXPECT_EQ(z->flockPathReference->speedRatio, 2.0f);
  // Far behind a leader who is running away, so the zone's halving stays out of the result.
  Float(z, Vector3(0.0f, 1.0f, -60.0f));
  z->flockPathReference->activeSettings = settings;
  RunFor(0.3);
  EXPECT_NEAR(z->bodyReference->velocity().x, 6.0f, 1e-3f);  // 3 × 2
}

TEST_F(RozidorMovementTest, WanderAnglesDifferBetweenAgentsAndTiltBothAxesEqually) {
  // Set by hand, and no frame runs afterwards, so the behaviour reads the same 3.7 that is passed
  // to WanderAngle below.
  engine::Time::time = 3.7f;
  WanderingBehavior wander;
  auto settings = std::make_shared<engine::SteeringSettings>();
  settings->maxForce = 4.0f;
  std::vector<engine::SteeringAgent*> agents;
  for (int i = 0; i < 2; ++i) {
    auto* a = engine::GameObject::Create("agent")->AddComponent<engine::SteeringAgent>();
    a->activeSettings = settings;
    a->forward = Vector3(0.0f, 0.0f, 1.0f);
    agents.push_back(a);
  }
  const int id0 = agents[0]->gameObject()->SceneInstanceId(),
            id1 = agents[1]->gameObject()->SceneInstanceId();
  // At the same moment only the instance id differs, so it must be what separates the agents'
  // angles.
  EXPECT_NE(wander.WanderAngle(id0, 3.7f), wander.WanderAngle(id1, 3.7f));
  for (engine::SteeringAgent* a : agents) {
    Vector3 steer;
    wander.GetSteeringBehaviorVector(steer, *a, {});
    const float angle = wander.WanderAngle(a->gameObject()->SceneInstanceId(), 3.7f);
    EXPECT_LE(std::abs(angle), 45.0f);
    // The same angle turns about x and z, with none about y; the turned forward vector is then
    // scaled by the maximum force.
    const Vector3 expected = engine::Math::Euler(angle, 0.0f, angle) * Vector3(0, 0, 1) * 4.0f;
    EXPECT_NEAR(steer.x, expected.x, 1e-5f);
    EXPECT_NEAR(steer.y, expected.y, 1e-5f);
    EXPECT_NEAR(steer.z, expected.z, 1e-5f);
    // A rotation keeps the forward vector's length of 1, so the force is 4 whatever the angle.
    EXPECT_NEAR(engine::Math::Magnitude(steer), 4.0f, 1e-4f);
  }
  EXPECT_FALSE(wander.CanUseTagFilter());
}
