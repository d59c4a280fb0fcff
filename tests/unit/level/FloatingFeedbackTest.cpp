// The level's floating texts and effects, the camera-facing text and the menu zombie's skin.
#include "LevelFixture.h"
#include "engine/core/Prefab.h"
#include "engine/pool/PoolManager.h"
#include "engine/pool/SpawnPool.h"
#include "engine/ui/FloatingTextManager.h"
#include "engine/ui/RichText.h"
#include "game/foundation/PoolKey.h"
#include "game/level/FaceCameraText.h"
#include "game/level/TextDamageUI.h"
#include "game/level/UIEffectInPool.h"
#include "game/level/ZombieUI.h"
#include "game/progress/SkinHandler.h"
#include "game/world/ILevelFeedback.h"
#include "game/world/SkinRenderer.h"

using engine::Vector3;

// These tests check the short-lived feedback around the world: floating texts, pooled effects, a
// text that copies the camera's direction and the skin on the menu zombie. SetUp puts the text
// manager and the feedback component on one object and places an anchor away from the origin. The
// text tests call a Show method and read the manager's active list, where an object's name tells
// the style used. Timed behaviour is tested by running to just before and just after its limit.
class FloatingFeedbackTest : public LevelTest {
 protected:
  void SetUp() override {
    // The base set-up resets the runtime, so it has to run before any object is created here.
    LevelTest::SetUp();
    engine::SceneManager::CreateActiveScene("Level 1");
    engine::GameObject* go = engine::GameObject::Create("Feedback");
    manager = go->AddComponent<engine::FloatingTextManager>();
    feedback = go->AddComponent<TextDamageUI>();
    anchor = engine::GameObject::Create("Anchor")->transform();
    anchor->SetPosition(Vector3(3.0f, 2.0f, 5.0f));
  }
  // The texts floating now, as "style: text".
  std::vector<std::string> Floating() const {
    std::vector<std::string> out;
    // The manager's order is kept, which lets a test compare the result with the order of its
    // calls.
    for (engine::RichText* t : manager->ActiveTexts())
      out.push_back(t->gameObject()->name + ": " + t->text);
    return out;
  }
  // These pointers do not own anything: the objects live in the engine's world, and SetUp fills
  // the pointers again for each test.
  engine::FloatingTextManager* manager = nullptr;
  TextDamageUI* feedback = nullptr;
  engine::Transform* anchor = nullptr;
};

TEST_F(FloatingFeedbackTest, DamageTextAppearsInItsStyleAtTheHitPoint) {
  ASSERT_EQ(ILevelFeedback::Instance(), feedback);  // what a hurt zombie calls
  ASSERT_EQ(TextDamageUI::Instance(), feedback);
  ILevelFeedback::Instance()->ShowDamage(anchor, 2);
  ASSERT_EQ(Floating(), std::vector<std::string>{"Dame_normal: -2"});
  engine::RichText* text = manager->ActiveTexts().front();
  const engine::FloatingTextStyle* style = manager->FindStyle(TextDamageUI::DAME_NORMAL_KEY);
  ASSERT_NE(style, nullptr);
  // The text is placed at the anchor plus the style's offset. This is checked before any frame
  // runs, while the text is still at its starting point.
  EXPECT_NEAR(glm::distance(text->transform()->position(), anchor->position() + style->offset),
              0.0f, 1e-4f);
  EXPECT_EQ(text->color.r, style->color.r);
  EXPECT_EQ(Text("Feedback/Dame_normal"), "-2");  // the dump lists it
  // The wait depends on the style's own lifetime, so a change to the style does not break the
  // test.
  RunFor(style->lifeTime + 0.1);
  EXPECT_TRUE(Floating().empty());
}

TEST_F(FloatingFeedbackTest, EachKindOfTextHasItsWordingAndStyle) {
  feedback->ShowEatGeneText(anchor);
  feedback->ShowLoadTruckText(anchor, 5, 20);
  feedback->ShowLeavingTruck(anchor);
  // The loading and the leaving message share one style and differ only in wording.
  EXPECT_EQ(Floating(),
            (std::vector<std::string>{"Get_Gene: Get a <sprite=0>",
                                      "Load_Truck: Capacity:\n <color=#FF066A>5/20</color>",
                                      "Load_Truck: Let's go!"}));
  EXPECT_EQ(Text("Feedback/Get_Gene"), "Get a <sprite=0>");
  manager->Clear();
  std::set<std::string> lines;
  // The line is picked at random, so many draws are needed to meet each one. Comparing whole sets
  // then catches both a line that never appears and a text that is not in the list.
  for (int i = 0; i < 200; ++i) {
    feedback->ShowHumanWanderingText(anchor);
    // No frame runs inside the loop, so earlier texts stay active and the newest one is at the
    // back.
    engine::RichText* t = manager->ActiveTexts().back();
    EXPECT_EQ(t->gameObject()->name, TextDamageUI::HUMAN_WANDERING_KEY);
    lines.insert(t->text);
  }
  EXPECT_EQ(lines, std::set<std::string>(TextDamageUI::kHumanLines.begin(),
                                         TextDamageUI::kHumanLines.end()));
  // Byte escapes pin this line exactly, independent of the encoding of the source file.
  EXPECT_EQ(std::string(TextDamageUI::kHumanLines[5]),
            "( \xcd\xa1\xc2\xb0 \xcd\x9c\xca\x96 \xcd\xa1\xc2\xb0)");
}

TEST_F(FloatingFeedbackTest, OnlyTheFirstOfTwoDeathsWithinASecondSpeaks) {
  feedback->ShowDieMessage(anchor);
  // Half a second is less than the shortest throttle, so the second death must stay silent
  // whatever length was drawn.
  RunFor(0.5);
  feedback->ShowDieMessage(anchor);
  ASSERT_EQ(Floating().size(), 1u);
  EXPECT_EQ(manager->ActiveTexts().front()->gameObject()->name, TextDamageUI::DAME_DIE_KEY);
  const std::string said = manager->ActiveTexts().front()->text;
  EXPECT_NE(std::find(TextDamageUI::kDieLines.begin(), TextDamageUI::kDieLines.end(), said),
            TextDamageUI::kDieLines.end());
  EXPECT_TRUE(feedback->isZombieDiePlayed);
  // With the 0.5 s above this makes 3.1 s, just past the longest throttle.
  RunFor(2.6);  // the throttle lasts 1 to 3 s
  EXPECT_FALSE(feedback->isZombieDiePlayed);
  // Clearing first means that the single text counted below can only be the new message.
  manager->Clear();
  feedback->ShowDieMessage(anchor);
  EXPECT_EQ(Floating().size(), 1u);
}

TEST_F(FloatingFeedbackTest, EffectsComeFromPoolUIAndGoBackOnTime) {
  // The pool is registered under the key of the UI pool, so effects requested through the feedback
  // end up in it.
  auto* pool = engine::GameObject::Create(PoolKey::POOL_KEY_POOLUI)
                   ->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLUI);
  const engine::Prefab blood("Blood", [](engine::GameObject&) {});
  // Two instances are made in advance; the last check of this test relies on that number.
  pool->AddTemplate(blood, 2);
  feedback->ShowOffEffect(blood, Vector3(1.0f, 0.0f, 2.0f), engine::Math::Identity(), 0.8f);
  ASSERT_EQ(pool->SpawnedCount(), 1);
  EXPECT_EQ(pool->spawned().front()->transform()->position(), Vector3(1.0f, 0.0f, 2.0f));
  // The effect lasts 0.8 s: it is still out at 0.75 s and back in the pool by 0.85 s.
  RunFor(0.75);
  EXPECT_EQ(pool->SpawnedCount(), 1);
  RunFor(0.1);
  EXPECT_EQ(pool->SpawnedCount(), 0);

  // Kept by the caller: a meteor's marker until it lands.
  engine::Transform* kept =
      UIEffectInPool::ShowOffEffect(blood, Vector3(0.0f), engine::Math::Identity(), -1.0f);
  ASSERT_NE(kept, nullptr);
  // A negative duration means no timed return, so the effect outlasts any wait.
  RunFor(3.0);
  EXPECT_EQ(pool->SpawnedCount(), 1);
  // With a delay of 0 the effect is back before the call returns; no frame is needed.
  UIEffectInPool::DespawnUIEffect(kept, 0.0f);
  EXPECT_EQ(pool->SpawnedCount(), 0);
  EXPECT_EQ(pool->createdCount(), 2);  // warm: nothing new was made
}

TEST_F(FloatingFeedbackTest, FaceCameraTextTurnsLikeTheCamera) {
  engine::GameObject* cam = engine::GameObject::Create("Main Camera");
  // The tag marks this object as the main camera, the one the text follows.
  cam->tag = Tag::TAG_MainCamera;
  cam->transform()->SetPosition(Vector3(0.0f, 28.0f, -22.0f));
  cam->transform()->LookAt(Vector3(0.0f));
  auto* face = engine::GameObject::Create("Status")->AddComponent<FaceCameraText>();
  Frames(1);
  // The two directions are equal, so the text looks the same way as the camera instead of turning
  // towards its position.
  EXPECT_LT(glm::distance(face->transform()->forward(), cam->transform()->forward()), 1e-5f);
  cam->transform()->LookAt(Vector3(10.0f, 0.0f, 0.0f));
  // The direction is taken over again each frame, so one frame is enough to follow the turn.
  Frames(1);
  EXPECT_LT(glm::distance(face->transform()->forward(), cam->transform()->forward()), 1e-5f);
}

TEST_F(FloatingFeedbackTest, MenuZombieWearsTheSelectedSkinAndEachSwitchAtOnce) {
  SkinHandler::Instance()->SetSelectedItem(2);  // stored, as the skin list does
  auto material = std::make_shared<SkinRenderer::Material>();
  engine::GameObject* model = engine::GameObject::Create("Zombie Model");
  auto* body = engine::GameObject::Create("Body", model->transform())->AddComponent<SkinRenderer>();
  auto* head = engine::GameObject::Create("Head", model->transform())->AddComponent<SkinRenderer>();
  // Both parts share one material, so a single texture change dresses the whole model, while the
  // mesh is set on each part.
  body->sharedMaterial = head->sharedMaterial = material;
  auto* ui = model->AddComponent<ZombieUI>();
  // The list is filled before the first frame, in time for the component's start.
  ui->materialObjectList = {body, head};
  Frames(1);
  EXPECT_EQ(body->sharedMesh, nullptr);  // one frame after it starts
  Frames(1);
  ASSERT_NE(body->sharedMesh, nullptr);
  EXPECT_EQ(body->sharedMesh->name, "mesh_skin_firefighter");
  EXPECT_EQ(head->sharedMesh, body->sharedMesh);
  ASSERT_NE(material->GetTexture("_BaseMap"), nullptr);
  EXPECT_EQ(material->GetTexture("_BaseMap")->name, "tex_skin_firefighter");

  // The switch takes effect inside the raise, with no frame in between.
  ObserverListener::Instance()->OnSkinItemSwitch.Raise(1);
  EXPECT_EQ(body->sharedMesh->name, "mesh_skin_office");
  EXPECT_EQ(material->GetTexture("_BaseMap")->name, "tex_skin_office");

  model->SetActive(false);  // unsubscribed while disabled
  ObserverListener::Instance()->OnSkinItemSwitch.Raise(3);
  EXPECT_EQ(body->sharedMesh->name, "mesh_skin_office");
  model->SetActive(true);
  // Enabling the model subscribes it again, so this switch arrives although the one for skin 3 was
  // missed.
  ObserverListener::Instance()->OnSkinItemSwitch.Raise(4);
  EXPECT_EQ(body->sharedMesh->name, "mesh_skin_mummy");
}
