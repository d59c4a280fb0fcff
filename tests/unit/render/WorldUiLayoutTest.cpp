#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/render/WorldUiLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingTextManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

using engine::GameObject;
using engine::Vector3;

class WorldUiLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Test");
    engine::Screen::width = 500;
    engine::Screen::height = 1000;
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    cam = go->AddComponent<engine::Camera>();  // at the origin, looking along +z
  }
  // The screen size is static and outlives the fixture, so 1080 x 1920 is put back for tests that
  // run later in the same process.
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
  }
  // A bar of 100 x 10 canvas units at `at`, 0.02 world units per canvas unit, with a label.
  static engine::Image* Bar(Vector3 at) {
    GameObject* root = GameObject::Create("Bar");
    root->transform()->SetPosition(at);
    root->transform()->SetLocalScale(Vector3(0.02f));
    root->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
    GameObject* fill = GameObject::Create("Fill", root->transform());
    engine::RectTransform::Ensure(fill)->sizeDelta = {100.0f, 10.0f};
    auto* img = fill->AddComponent<engine::Image>();
    GameObject* label = GameObject::Create("Label", root->transform());
    label->AddComponent<engine::RichText>()->text = "3";
    return img;
  }
  engine::Camera* cam = nullptr;
};

TEST_F(WorldUiLayoutTest, ElementsFaceTheCameraAtTheirProjectionSizedByDepth) {
  engine::Image* near = Bar(Vector3(0.0f, 0.0f, 10.0f));
  Bar(Vector3(0.0f, 0.0f, 20.0f));
  Bar(Vector3(0.0f, 0.0f, -10.0f));  // behind the camera: left out
  const auto items = engine::WorldUiLayout::Collect(*cam);
  // Two bars in front give two items apiece: the far pair at 0 and 1, the near pair at 2 and 3,
  // image before label in both.
  ASSERT_EQ(items.size(), 4u);
  EXPECT_GT(items[0].depth, items[3].depth);  // far first
  const engine::WorldUiItem& bar = items[2];
  ASSERT_EQ(bar.image, near);
  // 60 degrees of view over 1000 pixels: 866 px per unit at depth 1, 86.6 at depth 10, so a
  // 2-unit bar is 173 px wide, centred on the screen.
  const float focal = 500.0f / std::tan(30.0f * engine::Math::Deg2Rad);
  EXPECT_NEAR(bar.rect.width, 2.0f * focal / 10.0f, 0.01f);
  EXPECT_NEAR(bar.rect.height, 0.2f * focal / 10.0f, 0.01f);
  EXPECT_NEAR(bar.rect.x + bar.rect.width * 0.5f, 250.0f, 0.01f);
  EXPECT_NEAR(bar.rect.y + bar.rect.height * 0.5f, 500.0f, 0.01f);
  ASSERT_NE(items[3].text, nullptr);
  // One canvas unit is 0.02 world units, so the label scales by 0.02 * 866 / 10 = 1.73 pixels per
  // unit here and by half that at depth 20.
  EXPECT_NEAR(items[3].pixelsPerUnit, 0.02f * focal / 10.0f, 1e-3f);
  EXPECT_NEAR(items[1].pixelsPerUnit, 0.02f * focal / 20.0f, 1e-3f);
}

TEST_F(WorldUiLayoutTest, HiddenElementsAndScreenCanvasesAreNotWorldUi) {
  engine::Image* img = Bar(Vector3(0.0f, 0.0f, 10.0f));
  img->gameObject()->SetActive(false);
  GameObject* screen = GameObject::Create("Hud");
  screen->AddComponent<engine::Canvas>();
  GameObject::Create("Text", screen->transform())->AddComponent<engine::RichText>()->text = "x";
  const auto items = engine::WorldUiLayout::Collect(*cam);
  // What remains is the bar's label: its fill is inactive, and the Hud canvas was not set to
  // WorldSpace.
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].text->text, "3");
}

TEST_F(WorldUiLayoutTest, KeepClearTextsStackAboveOlderOnesAndOthersStay) {
  auto text = [](bool keepClear) {
    auto* t = GameObject::Create("Line")->AddComponent<engine::RichText>();
    t->keepClear = keepClear;
    return t;
  };
  // Created oldest first; listed far to near, the newest farthest.
  engine::Text* oldest = text(true);
  engine::Text* middle = text(true);
  engine::Text* newest = text(true);
  engine::Text* damage = text(false);  // a damage number: may overlap
  engine::Text* apart = text(true);    // a line elsewhere on the screen
  auto item = [](engine::Text* t, float x, float y, float depth) {
    engine::WorldUiItem i;
    i.text = t;
    i.rect = engine::Rect{x, y, 10.0f, 10.0f};  // centred blocks spill out of it
    i.depth = depth;
    return i;
  };
  std::vector<engine::WorldUiItem> items = {item(newest, 100, 100, 9), item(damage, 100, 100, 8),
                                            item(middle, 110, 105, 7), item(apart, 400, 100, 6),
                                            item(oldest, 100, 100, 5)};
  engine::WorldUiLayout::KeepClear(
      items, [](const engine::WorldUiItem&) { return engine::Vector2(120.0f, 50.0f); });
  auto y = [&](engine::Text* t) {
    for (const auto& i : items)
      if (i.text == t) return i.rect.y;
    return -1.0f;
  };
  // Blocks are 50 tall with a 4 px gap: the middle line sits on the oldest, the newest on it.
  EXPECT_FLOAT_EQ(y(oldest), 100.0f);
  EXPECT_FLOAT_EQ(y(middle), 100.0f + 54.0f);
  EXPECT_FLOAT_EQ(y(newest), 100.0f + 2 * 54.0f);
  EXPECT_FLOAT_EQ(y(damage), 100.0f);
  EXPECT_FLOAT_EQ(y(apart), 100.0f);
  EXPECT_FLOAT_EQ(items[0].rect.x, 100.0f);  // only moved up

  // On a screen 300 wide the line anchored at 280 (its block from 225) comes in whole: x 180
  // to 300; one whose block starts left of the screen comes in at 0; one anchored off the
  // screen stays off it.
  items = {item(apart, 280, 100, 6), item(oldest, 20, 100, 5), item(damage, 280, 100, 4),
           item(middle, 400, 300, 3)};
  engine::WorldUiLayout::KeepClear(
      items, [](const engine::WorldUiItem&) { return engine::Vector2(120.0f, 50.0f); }, 300.0f);
  EXPECT_FLOAT_EQ(items[0].rect.x, 280.0f - (225.0f - 180.0f));
  EXPECT_FLOAT_EQ(items[1].rect.x, 20.0f + 35.0f);
  EXPECT_FLOAT_EQ(items[2].rect.x, 280.0f);  // not a keep-clear text
  EXPECT_FLOAT_EQ(items[3].rect.x, 400.0f);
}

// Floating texts are handed out again once they have gone: a line shown last stacks on top even
// when its object is older than the line it would cover.
TEST_F(WorldUiLayoutTest, ReusedFloatingTextStacksAboveTheLinesShownBeforeIt) {
  auto* manager = GameObject::Create("Texts")->AddComponent<engine::FloatingTextManager>();
  engine::FloatingTextStyle chatter;
  chatter.lifeTime = 1.0f;
  chatter.keepClear = true;
  manager->RegisterStyle("Human_Wandering", chatter);
  engine::RichText* first = manager->Show("Helppp!!!", Vector3(0), "Human_Wandering");
  for (int i = 0; i < 30; ++i) engine::Runtime::Get().Step(1.0 / 60);
  engine::RichText* second = manager->Show("Police\nis coming...", Vector3(0), "Human_Wandering");
  for (int i = 0; i < 31; ++i) engine::Runtime::Get().Step(1.0 / 60);
  ASSERT_EQ(manager->ActiveCount(), 1);  // the first has gone
  engine::RichText* third = manager->Show("(\u00ac\u203f\u00ac)", Vector3(0), "Human_Wandering");
  ASSERT_EQ(third, first);  // its object again
  auto item = [](engine::Text* t, float depth) {
    engine::WorldUiItem i;
    i.text = t;
    i.rect = engine::Rect{100, 100, 10.0f, 10.0f};
    i.depth = depth;
    return i;
  };
  std::vector<engine::WorldUiItem> items = {item(third, 5), item(second, 6)};
  engine::WorldUiLayout::KeepClear(
      items, [](const engine::WorldUiItem&) { return engine::Vector2(120.0f, 50.0f); });
  EXPECT_FLOAT_EQ(items[1].rect.y, 100.0f);          // shown earlier: stays
  EXPECT_FLOAT_EQ(items[0].rect.y, 100.0f + 54.0f);  // shown last: on top
}
