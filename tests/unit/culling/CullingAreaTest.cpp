// The area test and the scenery list: squared ground distance, height ignored, objects switched
// only when they cross the boundary.
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"
#include "tests/unit/culling/CullingFixture.h"

namespace {

TEST_F(CullingTest, AreaIsASquaredGroundDistanceWithTheBoundaryInside) {
  BuildLevel();
  // The leader stands away from the world origin, so a test that measured from the origin instead
  // of from him would fail the rows below.
  PlaceLeader(Vector3(10.0f, 0.0f, -5.0f));
  auto* list = engine::GameObject::Create("List")->AddComponent<StaticHideShowLOD>();
  // Nothing here assigns middleOfArea: the list has found the leader itself by the time
  // AddComponent returns. The offsets below are only meaningful if this holds, hence the ASSERT.
  ASSERT_EQ(list->middleOfArea.get(), rozidor->transform());
  struct Case {
    Vector3 offset;
    bool inside;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f}, true},
      {{std::sqrt(4500.0f) - 0.001f, 0.0f, 0.0f}, true},
      {{30.0f, 0.0f, 60.0f}, true},                // 900 + 3600 = 4500 exactly
      {{30.0f, 0.0f, std::sqrt(3601.0f)}, false},  // 4501
      {{-39.0f, 0.0f, 55.0f}, false},              // 1521 + 3025 = 4546
      {{0.0f, 100.0f, 0.0f}, true},                // height is ignored
      {{0.0f, -500.0f, 67.0f}, true},              // 4489
  };
  // Each offset is added to the leader's own position. The row (30, 0, 60) gives the point (40, 0,
  // 55); whole numbers this small are exact in float, so the squared distance is 4500 with no
  // rounding and the boundary itself must count as inside.
  for (const Case& c : cases)
    EXPECT_EQ(list->CheckInsideCameraArea(Vector3(10.0f, 0.0f, -5.0f) + c.offset), c.inside)
        << c.offset.x << " " << c.offset.y << " " << c.offset.z;
  // radiusToCheck is compared with the squared distance, so 100 means 10 units: x = 20 is 10 away
  // and gives 100, inside, while x = 20.1 gives about 102, outside.
  list->radiusToCheck = 100.0f;
  EXPECT_TRUE(list->CheckInsideCameraArea(Vector3(20.0f, 0.0f, -5.0f)));
  EXPECT_FALSE(list->CheckInsideCameraArea(Vector3(20.1f, 0.0f, -5.0f)));
}

TEST_F(CullingTest, WithoutALeaderNothingIsCulled) {
  auto* parent = engine::GameObject::Create("Scenery");
  engine::GameObject* far = engine::GameObject::Create("Far", parent->transform());
  far->transform()->SetPosition(Vector3(1000.0f, 0.0f, 0.0f));
  engine::GameObject* part = engine::GameObject::Create("Part", far->transform());
  parent->AddComponent<StaticHideShowLOD>();
  // Long enough for several passes at 0.2 s. Far lies 1000 units out, so a pass that measured from
  // some default point such as the origin would hide it.
  RunFor(1.0);
  // The part is checked and not Far, because hiding switches an object's children and leaves the
  // object itself active.
  EXPECT_TRUE(part->activeSelf());
}

// Scenery: a near and a far house, each with a box and a roof under it.
class SceneryTest : public CullingTest {
 protected:
  // The test must have set scenery before calling this, since the house is created under it.
  engine::GameObject* House(const char* name, Vector3 at) {
    engine::GameObject* house = engine::GameObject::Create(name, scenery->transform());
    house->transform()->SetPosition(at);
    house->AddComponent<engine::BoxCollider>()->SetSize(Vector3(4.0f));
    house->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, Vector3(4.0f));
    // The creation order matters: Roof is child 0 and Door is child 1, and the last test picks
    // them by index.
    engine::GameObject::Create("Roof", house->transform());
    engine::GameObject::Create("Door", house->transform());
    return house;
  }
  // Shown and Hidden are not opposites. A house with one part on and the other off is neither, so
  // a half-done switch fails both checks.
  static bool Shown(engine::GameObject* house) {
    if (!house->GetComponent<engine::MeshRenderer>()->enabled()) return false;
    for (engine::Transform* part : house->transform()->children())
      if (!part->gameObject()->activeSelf()) return false;
    return true;
  }
  static bool Hidden(engine::GameObject* house) {
    if (house->GetComponent<engine::MeshRenderer>()->enabled()) return false;
    for (engine::Transform* part : house->transform()->children())
      if (part->gameObject()->activeSelf()) return false;
    return house->activeSelf();  // the house itself stays active
  }
  engine::GameObject* scenery = nullptr;
};

TEST_F(SceneryTest, SceneryOutsideIsHiddenBeforeTheFirstFrameAndComesBackInRange) {
  BuildLevel();
  scenery = engine::GameObject::Create("Scenery");
  engine::GameObject* near = House("Near", Vector3(20.0f, 0.0f, 0.0f));
  engine::GameObject* far = House("Far", Vector3(0.0f, 0.0f, 90.0f));
  auto* list = scenery->AddComponent<StaticHideShowLOD>();
  // Set before the first frame, so it already applies when the list first hides what lies outside.
  list->canTurnOffCollider = true;
  Frames(1);  // the list's start step runs before the frame's updates
  // With the leader at the origin, Near gives 20 squared = 400, inside 4500, and Far gives 90
  // squared = 8100, outside.
  EXPECT_TRUE(Shown(near));
  EXPECT_TRUE(Hidden(far));
  EXPECT_FALSE(far->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(near->GetComponent<engine::BoxCollider>()->enabled());
  // Entries follow the order of the children, so index 1 is Far. Item1 holds the state last
  // applied, false meaning hidden.
  ASSERT_EQ(list->listToOptimize.size(), 2u);
  EXPECT_FALSE(list->listToOptimize[1].Item1);

  // The leader walks up to the far house and away from the near one.
  PlaceLeader(Vector3(0.0f, 0.0f, 70.0f));
  RunFor(0.1);
  EXPECT_TRUE(Hidden(far)) << "the first pass comes one period after the start";
  // This brings the time since the move to 0.25 s, past the first pass at 0.2 s. Far is now 20
  // units from the leader.
  RunFor(0.15);
  EXPECT_TRUE(Shown(far));
  EXPECT_TRUE(far->GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_TRUE(Hidden(near));  // 400 + 4900 > 4500
  EXPECT_FALSE(near->GetComponent<engine::BoxCollider>()->enabled());
}

TEST_F(SceneryTest, ObjectsAreSwitchedOnlyWhenTheyCrossTheBoundary) {
  BuildLevel();
  scenery = engine::GameObject::Create("Scenery");
  engine::GameObject* far = House("Far", Vector3(0.0f, 0.0f, 90.0f));
  engine::GameObject* near = House("Near", Vector3(0.0f, 0.0f, 10.0f));
  scenery->AddComponent<StaticHideShowLOD>();  // colliders left alone
  Frames(1);
  EXPECT_TRUE(far->GetComponent<engine::BoxCollider>()->enabled());
  // Game code switches parts while the state stays the same: passes leave them be.
  far->transform()->GetChild(0)->gameObject()->SetActive(true);
  // Far counts as hidden with its roof on, and Near counts as shown with its door off. A pass that
  // applied the state again each time, instead of comparing it with Item1, would undo both.
  near->transform()->GetChild(1)->gameObject()->SetActive(false);
  RunFor(1.0);
  EXPECT_TRUE(far->transform()->GetChild(0)->gameObject()->activeSelf());
  EXPECT_FALSE(near->transform()->GetChild(1)->gameObject()->activeSelf());
}

}  // namespace
