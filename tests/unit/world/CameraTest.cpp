// The level camera: opening move, follow, the boundary group and see-through houses.
#include <cmath>

#include "WorldFixture.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/physics/Physics.h"
#include "game/foundation/NumberConfig.h"
#include "game/world/CameraBoundary.h"
#include "game/world/CameraController.h"
#include "game/world/CameraRig.h"
#include "game/world/CameraRigSettings.h"
#include "game/world/MaterialExtensions.h"

namespace {

// The whole opening: the wait at the start and then the move.
constexpr float kOpeningSeconds =
    CameraController::kOpeningWait + CameraController::kOpeningDuration;

void ExpectNear(Vector3 actual, Vector3 expected, float tol, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tol) << what;
  EXPECT_NEAR(actual.y, expected.y, tol) << what;
  EXPECT_NEAR(actual.z, expected.z, tol) << what;
}

}  // namespace

// Places a camera rig over the leader of a built level. Tests that need the follow call RunOpening
// first, as the follow takes over only when the opening move has ended, and then steer the leader
// through the level's touch value.
class CameraTest : public WorldTest {
 protected:
  void TearDown() override {
    // The screen size is global and the aspect ratio test changes it; without this a later test
    // could start with its last case.
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
    WorldTest::TearDown();
  }
  // The level with the camera over the leader, who stands still until a test steers him.
  void BuildWithCamera(CameraRigSettings s = {}) {
    BuildLevel();
    settings = s;
    // Taken before the frame below is stepped, because the leader could move in it and the opening
    // position is measured from where he stood when the rig was built.
    start = rozidor->transform()->position();
    camera = CameraRig::Build(settings, rozidor->transform());
    cam = camera->transform();
    Frames(1);
    leader->SetIsFirstGamePlayTouch(true);  // no longer runs ahead on his own
  }
  // The extra tenth of a second keeps rounding to whole frames from ending the run just before the
  // opening does.
  void RunOpening() { RunFor(kOpeningSeconds + 0.1); }
  void StartRunning(Vector3 joystick) { level->touch = joystick; }
  // Where the follow is heading. It is worked out anew on each call, since the leader moves
  // between calls.
  Vector3 Goal() const { return rozidor->transform()->position() + settings.offset; }

  CameraRigSettings settings;
  Vector3 start{0.0f};  // the leader's, when the camera was built
  CameraController* camera = nullptr;
  engine::Transform* cam = nullptr;
};

TEST_F(CameraTest, OpeningWaitsASecondMovesPartWayThenPitchesDownAndShowsTheBoundary) {
  CameraRigSettings s;
  s.boundary = {{"Boundary Left", Vector3(-8, 3, 20), Vector3(1, 6, 44)}};
  BuildWithCamera(s);
  engine::GameObject* group = camera->cameraBoundary;
  const Vector3 p0 = cam->position();
  ExpectNear(p0, start + s.openingOffset, 1e-4f, "opens at the leader's start + openingOffset");
  EXPECT_FALSE(group->activeSelf()) << "hidden during the opening";

  // Ends just short of the first second, so the camera must not have moved or turned yet.
  RunFor(0.9);
  ExpectNear(cam->position(), p0, 1e-4f, "still during the first second");
  EXPECT_FALSE(camera->didCameraFirstRotate);

  // Frame by frame to the end of the move: the follow only starts once it is over.
  int frames = 0;
  // The limit of 200 frames turns an opening that never ends into a failed check instead of a
  // hanging test.
  while (!camera->didCameraFirstRotate && frames < 200) {
    EXPECT_FALSE(group->activeSelf());
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.9999
    // means less than about 0.8 degrees off the leader.
    EXPECT_GT(glm::dot(cam->forward(),
                       glm::normalize(rozidor->transform()->position() - cam->position())),
              0.9999f)
        << "looks at the leader while moving";
    Frames(1);
    ++frames;
  }
  // The 0.9 seconds already run are taken off. The tolerance is three frames, which also covers
  // the one stepped while the camera was built.
  EXPECT_NEAR(frames / 60.0f, kOpeningSeconds - 0.9f, 0.05f);
  // The move's factor is scaled by the frame time: at 60 frames a second it covers about half.
  const float covered = glm::length(cam->position() - p0) / glm::length(Goal() - p0);
  EXPECT_NEAR(covered, 0.526f, 0.01f);

  EXPECT_TRUE(group->activeSelf());
  const Vector3 forward = cam->forward();
  // For a camera pitched down, the forward vector's y is minus the sine of the pitch, so asin
  // turns it back into 55 degrees. An x of zero means it has not turned sideways.
  EXPECT_NEAR(std::asin(-forward.y) * engine::Math::Rad2Deg, 55.0f, 1e-3f);
  EXPECT_NEAR(forward.x, 0.0f, 1e-5f);
  Frames(2);
  ExpectNear(cam->position(), Goal(), 1e-4f, "the follow closes the rest");
}

// The speed acts as a share limited to 0 to 1: 1.5 closes the whole gap just as 1 does, 0.1 leaves
// nine tenths of it, and a negative speed leaves the camera where it is.
TEST_F(CameraTest, FollowClosesItsShareOfTheDistanceAfterEachPhysicsStep) {
  struct Case {
    float smoothSpeed;
    float share;  // of the remaining distance, per step
  } cases[] = {{1.5f, 1.0f}, {1.0f, 1.0f}, {0.1f, 0.1f}, {-0.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "smoothSpeed " << c.smoothSpeed);
    // The test framework calls SetUp once per test, not per case, so the world is cleared and set
    // up again by hand here.
    engine::Runtime::Get().Reset();
    SetUp();
    BuildWithCamera();
    RunOpening();
    camera->smoothSpeed = c.smoothSpeed;
    // A vector of length 1, so the joystick is fully deflected.
    StartRunning(Vector3(0.6f, 0.8f, 0.0f));
    Frames(5);  // under way
    int steps = 0;
    for (int frame = 0; frame < 60; ++frame) {
      const Vector3 before = cam->position();
      const long stepCount = engine::Time::fixedStepCount;
      Frames(1);
      // Frames and physics steps do not always pair up. The share holds for one step, so a frame
      // with none or several cannot be checked against it.
      if (engine::Time::fixedStepCount != stepCount + 1) continue;  // frames without one step
      ++steps;
      // The goal is where the step put the leader, not where he was before it.
      const Vector3 expected = before + (Goal() - before) * c.share;
      ExpectNear(cam->position(), expected, 1e-3f, "after the step");
    }
    // Without this, a run in which every frame was skipped would pass with nothing compared.
    EXPECT_GT(steps, 40);
    EXPECT_GT(glm::length(rozidor->transform()->position()), 5.0f) << "the leader did run";
  }
}

// The factor is the screen's aspect ratio over that of 1080 x 1920: 1080 / 2340 = 0.4615, and
// divided by 0.5625 that is 0.8205. The wider 1536 x 2048 gives 0.75 / 0.5625 = 4/3.
TEST_F(CameraTest, BoundaryPiecesSpreadByTheAspectRatioAndTheGroupStaysBelowTheCamera) {
  struct Case {
    int width, height;
    float factor;
  } cases[] = {{1080, 1920, 1.0f}, {1080, 2340, 0.82051f}, {1536, 2048, 4.0f / 3.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    engine::Runtime::Get().Reset();
    SetUp();
    // Set before the camera is built, so the spread works from this size and not from the one of
    // the previous case.
    engine::Screen::width = c.width;
    engine::Screen::height = c.height;
    CameraRigSettings s;
    s.boundary = {{"Boundary Left", Vector3(-8, 3, 20), Vector3(1, 6, 44)},
                  {"Boundary Top", Vector3(0, 3, 42), Vector3(17, 6, 1)}};
    BuildWithCamera(s);
    RunOpening();
    auto* group = camera->cameraBoundary->GetComponent<CameraBoundary>();
    ASSERT_EQ(group->boundary.size(), 2u);
    EXPECT_EQ(group->mainCamera, cam);
    // All three coordinates are scaled, the height too: at 4/3 the left piece at (-8, 3, 20)
    // belongs at about (-10.67, 4, 26.67).
    for (size_t i = 0; i < 2; ++i)
      ExpectNear(group->boundary[i]->localPosition(), s.boundary[i].position * c.factor, 1e-3f,
                 "spread once");
    EXPECT_EQ(group->boundary[0]->gameObject()->tag, Tag::TAG_Boundary);

    StartRunning(Vector3(1.0f, 0.0f, 0.0f));
    RunFor(1.0);
    const Vector3 at = cam->position();
    // The group takes the camera's x and z but keeps its own height at 0.
    ExpectNear(group->transform()->position(), Vector3(at.x, 0.0f, at.z), 1e-4f,
               "travels with the camera");
    // A spread repeated while running would add up: a second pass at 0.8205 would already bring
    // the pieces to 0.673 of their set positions.
    ExpectNear(group->boundary[0]->localPosition(), s.boundary[0].position * c.factor, 1e-3f,
               "not spread again");
  }
}

TEST_F(CameraTest, HouseInTheVolumeIsDrawnAtFortyPercentUntilTheVolumeLeavesIt) {
  BuildWithCamera();
  // Two houses sharing one look; the first stands on the line of sight, the second far off.
  auto look = std::make_shared<engine::Material>(engine::Color::FromRGB(210, 190, 160),
                                                 engine::Material::RenderMode::Opaque, "House");
  auto house = [&](Vector3 at) {
    engine::GameObject* h = Box(Tag::TAG_House, at, Vector3(6, 12, 6));
    h->AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Box, Vector3(6, 12, 6))
        ->SetSharedMaterial(look);
    return h->GetComponent<engine::MeshRenderer>();
  };
  // The box reaches from z -8.5 to -2.5 and up to 12, between the leader and the camera behind
  // him.
  engine::MeshRenderer* inView = house(Vector3(0, 6, -5.5f));
  engine::MeshRenderer* away = house(Vector3(60, 6, 60));
  // A house drawn by a child of its own: left alone.
  engine::GameObject* bare = Box(Tag::TAG_House, Vector3(0, 6, -5.5f), Vector3(6, 12, 6));
  auto* childLook =
      engine::GameObject::Create("Look", bare->transform())->AddComponent<engine::MeshRenderer>();
  childLook->SetSharedMaterial(look);

  RunOpening();
  Frames(3);
  // Fading has to work on a copy owned by this renderer; writing to the shared material would fade
  // the distant house too.
  ASSERT_TRUE(inView->hasOwnMaterial());
  // The later checks go on reading through this pointer, so they rely on the renderer keeping the
  // same copy when it turns opaque again.
  const engine::Material* faded = inView->sharedMaterial().get();
  EXPECT_TRUE(faded->IsFade());
  // The house's own colour is replaced by white at 40 percent, not just given a lower alpha.
  EXPECT_EQ(faded->DrawColor(), engine::Color(1, 1, 1, 0.4f));
  EXPECT_EQ(faded->renderQueue, engine::Material::kTransparentRenderQueue);
  EXPECT_FALSE(away->hasOwnMaterial());
  EXPECT_FALSE(childLook->hasOwnMaterial());
  EXPECT_FALSE(look->IsFade()) << "the shared look is untouched";
  EXPECT_EQ(look->color(), engine::Color::FromRGB(210, 190, 160));

  Frames(30);
  EXPECT_TRUE(faded->IsFade()) << "stays faded while the volume is inside";

  // The leader jumps away; the camera follows and the volume leaves the house.
  rozidor->transform()->SetPosition(Vector3(-40, rozidor->transform()->position().y, 40));
  Frames(3);
  EXPECT_FALSE(faded->IsFade());
  EXPECT_EQ(faded->renderQueue, engine::Material::kDefaultRenderQueue);
  EXPECT_FLOAT_EQ(faded->color().a, 0.4f) << "the opaque mode keeps the colour";
  EXPECT_EQ(faded->DrawColor(), engine::Color(1, 1, 1, 1)) << "and ignores its alpha";
}

// Going to fade mode writes a white tint with alpha 0.2 and moves the material to the transparent
// queue. Going back undoes the mode and the queue only, so code that wants the former tint has to
// set it itself.
TEST(MaterialExtensionsTest, FadingAndBackRestoresTheOrderButKeepsTheTint) {
  engine::Material m(engine::Color::FromRGB(10, 20, 30));
  MaterialExtensions::ToFadeMode(m);
  EXPECT_TRUE(m.IsFade());
  EXPECT_EQ(m.renderQueue, engine::Material::kTransparentRenderQueue);
  EXPECT_EQ(m.GetColor(MaterialExtensions::kTintColor), engine::Color(1, 1, 1, 0.2f));
  EXPECT_EQ(m.color(), engine::Color::FromRGB(10, 20, 30)) << "the base colour is not touched";
  MaterialExtensions::ToOpaqueMode(m);
  EXPECT_FALSE(m.IsFade());
  EXPECT_EQ(m.renderQueue, engine::Material::kDefaultRenderQueue);
  EXPECT_EQ(m.GetColor(MaterialExtensions::kTintColor), engine::Color(1, 1, 1, 0.2f));
}

TEST(CameraRigSettingsTest, ShippedFileLoadsWithItsBoundary) {
  CameraRigSettings s;
  std::string error;
  // The path is joined from string literals at compile time and points into the source tree, so
  // the test reads the real content file and must run where that tree exists.
  ASSERT_TRUE(CameraRigSettings::Load(HORDE_SOURCE_DIR "/content/data/camera.json", s, error))
      << error;
  EXPECT_FLOAT_EQ(s.smoothSpeed, 1.5f);
  EXPECT_FLOAT_EQ(s.rotationX, 55.0f);
  EXPECT_EQ(s.boundary.size(), 4u);
  // The follow offset looks down at the leader at the camera's pitch: he sits mid-screen.
  EXPECT_NEAR(std::atan2(s.offset.y, -s.offset.z) * engine::Math::Rad2Deg, s.rotationX, 0.5f);
}

// Each text has one fault, and the error has to contain the word beside it, so whoever edits the
// file can find the member at fault.
TEST(CameraRigSettingsTest, FaultsAreRefusedWithTheMemberNamedAndNothingChanged) {
  struct Case {
    const char* text;
    const char* mentions;
  } cases[] = {
      {R"({"formatVersion": 2})", "version"},
      {R"({"formatVersion": 1, "offset": [0, 20]})", "offset"},
      {R"({"formatVersion": 1, "offset": [0, "a", 1]})", "offset"},
      {R"({"formatVersion": 1, "smoothSpeed": -1})", "smoothSpeed"},
      {R"({"formatVersion": 1, "rotationX": 120})", "rotationX"},
      {R"({"formatVersion": 1, "volumeSize": [3, 0, 22]})", "volumeSize"},
      {R"({"formatVersion": 1, "boundary": {}})", "boundary"},
      {R"({"formatVersion": 1, "boundary": [{"position": [0, 0, 0], "size": [1, 1, 1]}]})", "name"},
      {R"({"formatVersion": 1, "boundary": [{"name": "A", "size": [1, 1, 1]}]})", "position"},
      {R"({"formatVersion": 1, "boundary": [{"name": "A", "position": [0, 0, 0],
           "size": [1, -1, 1]}]})",
       "size"},
      {"{not json", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CameraRigSettings s;
    // A marker value. It has to survive the refused read, which means Read may write to the
    // settings only once the whole text has been accepted.
    s.smoothSpeed = 0.7f;
    std::string error;
    EXPECT_FALSE(CameraRigSettings::Read(c.text, s, error));
    EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    EXPECT_FLOAT_EQ(s.smoothSpeed, 0.7f);
    // Covers faults inside a boundary entry as well: no half-read piece may be left behind.
    EXPECT_TRUE(s.boundary.empty());
  }
}

TEST_F(CameraTest, VolumeMeetsOnlyTheDefaultLayerAndTheWallsOnlyThrownZombies) {
  // The walls travel with the camera: meeting the horde, the leader or the city's people they
  // would sweep them along. The volume would report every zombie under the camera.
  BuildWithCamera();
  // One row per kind of object, with its layer and whether the camera's volume and the boundary
  // walls should collide with it.
  struct Case {
    const char* what;
    int layer;
    bool volumeMeets, wallsMeet;
  } cases[] = {{"houses and ground", 0, true, false},
               {"leader", WorldPrefabs::kRozidorLayer, false, false},
               {"horde", NumberConfig::CONSTANT_CREEP_LAYER, false, false},
               {"thrown zombies", NumberConfig::CONSTANT_BULLET_LAYER, false, true},
               {"people", 13, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine stores which layer pairs are ignored, so the answer is negated to compare it with
    // "meets".
    EXPECT_EQ(!engine::Physics::GetIgnoreLayerCollision(CameraRig::kVolumeLayer, c.layer),
              c.volumeMeets);
    EXPECT_EQ(!engine::Physics::GetIgnoreLayerCollision(CameraRig::kBoundaryLayer, c.layer),
              c.wallsMeet);
  }
  // The camera's own object carries the volume layer, so the pairs checked above apply to it.
  EXPECT_EQ(cam->gameObject()->layer, CameraRig::kVolumeLayer);
}
