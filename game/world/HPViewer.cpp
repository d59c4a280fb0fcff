/*
 * Shows a small bar with the remaining hit points and the number of humans near the place of a
 * hit, then hides it after kShowSeconds. ShowHitPoint starts a routine that places, fills and
 * later hides the bar, while StopShowHitPoint hides it at once. Only the child hpObject is
 * switched on and off; the viewer's own object stays active, because ShowHitPoint ignores calls
 * while it is inactive. Build creates the same set of objects in code and fills in the fields the
 * other methods use.
 */
#include "game/world/HPViewer.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"

using engine::Vector3;

namespace {
// The bar in canvas units; the canvas is scaled so that 100 units are 3.5 world units.
constexpr float kCanvasScale = 0.035f;
// At the canvas scale this is 3.5 by 0.49 world units.
constexpr float kBarWidth = 100.0f, kBarHeight = 14.0f;
}  // namespace

// The limits belong to the upper colour: 12 of 20 is 0.6 and still green, 6 of 20 is yellow, 5 of
// 20 is red.
engine::Color HPViewer::FillColor(float share) {
  if (share >= 0.6f) return engine::Color::FromRGB(104, 227, 0);
  if (share >= 0.3f) return engine::Color::FromRGB(227, 212, 0);
  return engine::Color::FromRGB(226, 38, 0);
}

// Goes two thirds of the way to the hit on the ground plane and keeps the height: from x = 3 with
// a hit at x = 0 the result is x = 1.
Vector3 HPViewer::TowardsHit(Vector3 current, Vector3 hit) {
  return Vector3(hit.x + (current.x - hit.x) / 3.0f, current.y, hit.z + (current.z - hit.z) / 3.0f);
}

void HPViewer::Start() {
  if (hpObject) hpObject->SetActive(false);
}

bool HPViewer::IsShown() const { return hpObject && hpObject->activeInHierarchy(); }

void HPViewer::ShowHitPoint(Vector3 pos, int32_t humanCap, float hp, float maxHP) {
  if (!gameObject()->activeInHierarchy()) return;
  StartRoutine(ShowIE(pos, humanCap, hp, maxHP));
}

engine::Routine HPViewer::ShowIE(Vector3 pos, int humanCap, float hp, float maxHP) {
  if (hpObject && !hpObject->activeSelf()) hpObject->SetActive(true);
  // Moves the parent of the bar, so the text and both images come along.
  if (thisPosition) thisPosition->SetPosition(TowardsHit(thisPosition->position(), pos));
  if (humanCapacityText) humanCapacityText->text = std::to_string(humanCap);
  SetUpFillAmount(hp, maxHP);
  co_await engine::WaitSeconds{kShowSeconds};
  if (hpObject) hpObject->SetActive(false);
}

void HPViewer::StopShowHitPoint() {
  if (hpObject && hpObject->activeSelf()) hpObject->SetActive(false);
}

void HPViewer::SetUpFillAmount(float amount, float total) {
  if (!imgFill) return;
  // A total of zero or less gives an empty red bar instead of a division by zero.
  const float share = total > 0.0f ? amount / total : 0.0f;
  imgFill->SetFillAmount(share);
  imgFill->color = FillColor(share);
}

// The height is measured in the owner's local space. The returned viewer is a component of a child
// of the owner.
HPViewer* HPViewer::Build(engine::GameObject* owner, float height) {
  engine::GameObject* root = engine::GameObject::Create("HPViewer", owner->transform());
  root->transform()->SetLocalPosition(Vector3(0.0f, height, 0.0f));
  auto* viewer = root->AddComponent<HPViewer>();
  viewer->thisPosition = root->transform();

  engine::GameObject* bar = engine::GameObject::Create("hpObject", root->transform());
  bar->transform()->SetLocalScale(Vector3(kCanvasScale));
  bar->AddComponent<engine::Canvas>()->renderMode = engine::Canvas::RenderMode::WorldSpace;
  engine::RectTransform::Ensure(bar)->sizeDelta = {kBarWidth, kBarHeight};
  viewer->hpObject = bar;

  // Background and fill share one size, so the fill covers the background exactly when the bar is
  // full.
  auto image = [bar](const char* name, engine::Color color) {
    engine::GameObject* go = engine::GameObject::Create(name, bar->transform());
    engine::RectTransform::Ensure(go)->sizeDelta = {kBarWidth, kBarHeight};
    auto* img = go->AddComponent<engine::Image>();
    img->color = color;
    return img;
  };
  image("imgBack", engine::Color(0.1f, 0.1f, 0.1f, 0.8f));
  engine::Image* fill = image("imgFill", FillColor(1.0f));
  // The filled type makes the fill amount cut the image horizontally, so its size never has to
  // change.
  fill->type = engine::Image::Type::Filled;
  fill->fillMethod = engine::Image::FillMethod::Horizontal;
  viewer->imgFill = fill;

  engine::GameObject* text = engine::GameObject::Create("humanCapacityText", bar->transform());
  // Centred 64 units to the right; being 24 wide, the text begins at 52, just past the bar's end
  // at 50.
  text->transform()->SetLocalPosition(Vector3(kBarWidth * 0.5f + 14.0f, 0.0f, 0.0f));
  engine::RectTransform::Ensure(text)->sizeDelta = {24.0f, 20.0f};
  auto* label = text->AddComponent<engine::RichText>();
  label->fontSize = 18.0f;
  label->alignment = engine::TextAlignment::MiddleCenter;
  viewer->humanCapacityText = label;
  // Hidden from the beginning, so nothing shows before the first hit.
  bar->SetActive(false);
  return viewer;
}
