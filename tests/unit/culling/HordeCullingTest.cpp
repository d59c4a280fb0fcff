// The horde's hide-show list: zombies registered by the spawner are hidden outside the area and
// come back where they went, whole.
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/unit/culling/CullingFixture.h"

namespace {

// The result of Find is used unchecked, so name must be an existing child of the zombie.
engine::GameObject* Part(Zombie* z, const char* name) {
  return z->transform()->Find(name)->gameObject();
}
// Drawn: the zombie's look is on its body part.
bool Drawn(Zombie* z) {
  // Covers both ways of not being drawn: the renderer disabled, or the body object switched off.
  return Part(z, "Body")->GetComponent<engine::MeshRenderer>()->isActiveAndEnabled();
}
// Hidden and Shown both ask for look and collider together. A zombie that is not drawn but still
// collides is neither, so the tests for flight and for colliders left on check the two separately.
bool Hidden(Zombie* z) {
  return !Drawn(z) && !z->GetComponent<engine::CapsuleCollider>()->enabled();
}
bool Shown(Zombie* z) { return Drawn(z) && z->GetComponent<engine::CapsuleCollider>()->enabled(); }

TEST_F(CullingTest, SpawnerRegistersAndDropsItsZombies) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  // The list is handed its listener only after AddComponent has returned, so it subscribes in a
  // later step. This frame gives it the time; a spawn announced earlier would go unheard.
  Frames(1);
  Zombie* a = Spawn(Vector3(2.0f, 0.0f, 0.0f));
  Zombie* b = Spawn(Vector3(-2.0f, 0.0f, 0.0f));
  ASSERT_EQ(list->listToOptimize.size(), 2u);
  // Registration raises this flag and the next pass clears it, as the end of the test shows.
  EXPECT_TRUE(list->didListChange);
  EXPECT_EQ(list->listToOptimize[0].Item2.get(), a->transform());
  spawner->DespawnOne(a->gameObject());
  ASSERT_EQ(list->listToOptimize.size(), 1u);
  // The entries close up after a removal: b moves from index 1 to index 0.
  EXPECT_EQ(list->listToOptimize[0].Item2.get(), b->transform());
  // A removal of an object that is not registered, and an unknown action, change nothing.
  list->UpdateListOptimize(UpdateCheckListListener::kDespawned, a->transform());
  list->UpdateListOptimize(7, b->transform());
  EXPECT_EQ(list->listToOptimize.size(), 1u);
  NextPass();
  EXPECT_FALSE(list->didListChange);
}

TEST_F(CullingTest, HiddenZombieKeepsItsHeightAndPlaceAndComesBackWithItsCollider) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  RunFor(0.5);  // settles on the ground behind the leader
  const float groundY = z->transform()->position().y;
  ASSERT_NEAR(groundY, 0.0f, 0.05f);

  // The leader is taken far away: the zombie is outside at the next pass.
  PlaceLeader(Vector3(0.0f, 0.0f, 200.0f));
  NextPass();
  ASSERT_TRUE(Hidden(z));
  EXPECT_TRUE(z->gameObject()->activeSelf());
  // The list counts the bodies it holds at their height. Hiding took the collider away, so the
  // ground no longer carries the zombie.
  EXPECT_EQ(list->HeldBodies(), 1);
  const Vector3 hiddenAt = z->transform()->position();

  // The 11 units are half of 9.81 times 1.5 squared, free fall for the time run here.
  RunFor(1.5);  // no collider under it: without the hold it would fall some 11 units
  EXPECT_NEAR(z->transform()->position().y, groundY, 0.01f);
  // It kept running after the leader as a member of the horde.
  EXPECT_GT(z->transform()->position().z, hiddenAt.z + 10.0f);

  // The leader comes back to it: shown where it is, collider on, gravity back.
  const Vector3 at = z->transform()->position();
  PlaceLeader(Vector3(at.x, 0.0f, at.z + 3.0f));
  NextPass();
  EXPECT_TRUE(Shown(z));
  EXPECT_TRUE(z->bodyReference->useGravity());
  // Compared for equality, so a constraint added while the zombie was held and not removed would
  // fail here.
  EXPECT_EQ(z->bodyReference->constraints(), engine::RigidbodyConstraints::FreezeRotation);
  EXPECT_EQ(list->HeldBodies(), 0);
  // The zombie may already be walking again during the pass, hence the wide tolerance.
  EXPECT_NEAR(GroundDistance(z->transform()->position(), at), 0.0f, 3.0f);
  RunFor(1.0);
  EXPECT_NEAR(z->transform()->position().y, groundY, 0.05f) << "stands on the ground again";
}

struct TrailCase {
  const char* name;
  bool flying;
  bool trail;
};
// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const TrailCase& c, std::ostream* os) { *os << c.name; }
class ReshownTrailTest : public CullingTest, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(ReshownTrailTest, ReshownZombieShowsItsTrailOnlyInFlight) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  // Hides the zombie by hand. Item1 has to be set to false as well: a pass acts only when the
  // state differs from Item1, so otherwise it would see a zombie inside and already shown, and
  // leave it hidden.
  list->ToggleChild(z->transform(), false);
  list->listToOptimize[0].Item1 = false;
  // Set after the hiding and before the pass, so it is the state at the moment of showing that
  // decides about the trail.
  z->didILaunched = GetParam().flying;
  NextPass();
  EXPECT_TRUE(Shown(z));
  EXPECT_EQ(Part(z, "Trail")->activeSelf(), GetParam().trail);
  // Active in both cases: the trail is the exception among the parts, not the rule.
  EXPECT_TRUE(Part(z, "TextDame")->activeSelf());
}
// The last argument turns the case name into the test's suffix, so names must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Zombie, ReshownTrailTest,
                         ::testing::Values(TrailCase{"Walking", false, false},
                                           TrailCase{"Flying", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CullingTest, HiddenZombieHandedBackToThePoolComesOutWhole) {
  BuildCullingLevel(1);
  auto* list = AddHordeList();
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  PlaceLeader(Vector3(0.0f, 0.0f, 200.0f));
  NextPass();
  ASSERT_TRUE(Hidden(z));
  // Despawned while hidden and held. The pool will hand out this same object again, so the look,
  // collider, gravity and constraints must be restored on the way.
  spawner->DespawnOne(z->gameObject());
  EXPECT_TRUE(list->listToOptimize.empty());
  EXPECT_EQ(list->HeldBodies(), 0);

  PlaceLeader(Vector3(0.0f));
  Zombie* again = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  ASSERT_EQ(again, z);  // the pool holds one zombie
  // No frame runs between the spawn and these checks, so the zombie must be whole without the help
  // of a pass.
  EXPECT_TRUE(Shown(again));
  EXPECT_TRUE(again->bodyReference->useGravity());
  EXPECT_EQ(again->bodyReference->constraints(), engine::RigidbodyConstraints::FreezeRotation);
}

TEST_F(CullingTest, ZombieRegisteredOutsideStaysShownUntilItHasBeenInside) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 80.0f));  // 6400 > 4500
  ASSERT_EQ(list->listToOptimize.size(), 1u);
  EXPECT_FALSE(list->listToOptimize[0].Item1);
  // Hold it in place so only the leader's moves decide.
  z->bodyReference->SetIsKinematic(true);
  z->flockPathReference->SetEnabled(false);
  // Item1 is already false and the zombie is still outside, so the pass sees no crossing and
  // leaves it drawn.
  NextPass();
  EXPECT_TRUE(Shown(z)) << "never hidden at registration";
  // Now 20 units away, 400 squared: the zombie is inside, and Item1 becomes true although nothing
  // visible changes.
  PlaceLeader(Vector3(0.0f, 0.0f, 60.0f));
  NextPass();
  EXPECT_TRUE(Shown(z));
  EXPECT_TRUE(list->listToOptimize[0].Item1);
  // Back to 6400 squared with Item1 true, a real crossing, and so the first time it is hidden.
  PlaceLeader(Vector3(0.0f));
  NextPass();
  EXPECT_TRUE(Hidden(z));
}

TEST_F(CullingTest, ZombieInFlightKeepsItsColliderAndFallWhenHidden) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  // The flag makes the list hide the look alone. Collider and gravity have to stay, or a thrown
  // zombie would hang in the air or fall through the ground.
  z->didILaunched = true;  // as a throw leaves it
  z->transform()->SetPosition(Vector3(0.0f, 6.0f, 5.0f));
  PlaceLeader(Vector3(0.0f, 0.0f, 200.0f));
  NextPass();
  EXPECT_FALSE(Drawn(z));
  EXPECT_TRUE(z->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_TRUE(z->bodyReference->useGravity());
  EXPECT_EQ(list->HeldBodies(), 0);
  // A fall from 6 units takes about 1.1 s, so 2 s is enough to land.
  RunFor(2.0);
  EXPECT_NEAR(z->transform()->position().y, 0.0f, 0.05f) << "lands on the ground";
}

TEST_F(CullingTest, ChildrenOfTheHordeListStayCheckedAfterTheFirstRegistration) {
  BuildCullingLevel();
  auto* list = AddHordeList();
  // A child of the list's own object is an entry too, without any spawner. The count of 2 below is
  // this sign and the zombie: a registration must add to the entries, not replace them.
  engine::GameObject* sign = engine::GameObject::Create("Sign", list->transform());
  sign->transform()->SetPosition(Vector3(0.0f, 0.0f, 30.0f));
  engine::GameObject* board = engine::GameObject::Create("Board", sign->transform());
  Frames(1);
  Spawn(Vector3(0.0f, 0.0f, 5.0f));
  ASSERT_EQ(list->listToOptimize.size(), 2u);
  // The sign at z = 30 is 90 units away, 8100 squared, and outside. With the leader at z = 40 it
  // is 10 away, 100 squared, and inside again.
  PlaceLeader(Vector3(0.0f, 0.0f, 120.0f));
  NextPass();
  EXPECT_FALSE(board->activeSelf());
  PlaceLeader(Vector3(0.0f, 0.0f, 40.0f));
  NextPass();
  EXPECT_TRUE(board->activeSelf());
}

TEST_F(CullingTest, DestroyedListsStopListening) {
  BuildCullingLevel();
  auto* horde = AddHordeList();
  auto* pool = AddPoolList();
  Frames(1);
  EXPECT_EQ(listener->OnUpdateNonStaticOptimize.ListenerCount(), 1);
  EXPECT_EQ(listener->OnUpdatePoolOptimize.ListenerCount(), 1);
  engine::Object::Destroy(horde->gameObject());
  engine::Object::Destroy(pool->gameObject());
  Frames(1);
  // A subscription left behind would let the next spawn call into a destroyed list.
  EXPECT_EQ(listener->OnUpdateNonStaticOptimize.ListenerCount(), 0);
  EXPECT_EQ(listener->OnUpdatePoolOptimize.ListenerCount(), 0);
  EXPECT_NE(Spawn(Vector3(0.0f, 0.0f, 5.0f)), nullptr);  // announces to nobody
}

TEST_F(CullingTest, WithoutColliderSwitchingOnlyTheLookGoes) {
  BuildCullingLevel();
  auto* list = AddHordeList(false);
  Frames(1);
  Zombie* z = Spawn(Vector3(0.0f, 0.0f, 5.0f));
  PlaceLeader(Vector3(0.0f, 0.0f, 200.0f));
  NextPass();
  EXPECT_FALSE(Drawn(z));
  // The collider stays on, so the ground still carries the zombie and no hold is needed: gravity
  // is untouched and HeldBodies stays 0.
  EXPECT_TRUE(z->GetComponent<engine::CapsuleCollider>()->enabled());
  EXPECT_TRUE(z->bodyReference->useGravity());
  EXPECT_EQ(list->HeldBodies(), 0);
}

}  // namespace
