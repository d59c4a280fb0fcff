/*
 * Builds a small results canvas with one message and one button. Game time is set running first,
 * then the root gets its canvas parts, then the children are hung below it. The button leads back
 * through NavigateScene and only logs an error when there is none.
 */
#include "content/scenes/EndGamePlaceholder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/foundation/NavigateScene.h"

namespace content {

void BuildEndGamePlaceholder() {
  // The results screen starts game time again (the level's pop-up held it at 0).
  engine::Time::timeScale = 1.0f;

  engine::GameObject* root = engine::GameObject::Create("CanvasEndGame");
  engine::RectTransform::Ensure(root);
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>();

  engine::GameObject* info = engine::GameObject::Create("txtPlaceholder", root->transform());
  auto* infoRect = engine::RectTransform::Ensure(info);
  infoRect->sizeDelta = {900.0f, 300.0f};
  // Offsets are from the centre: the text covers y 50 to 350, and the button, 120 high at -200,
  // covers -260 to -140, so they do not overlap.
  infoRect->SetAnchoredPosition({0.0f, 200.0f});
  auto* text = info->AddComponent<engine::Text>();
  text->text = "Results placeholder: the results screen is not built yet";
  text->fontSize = 56.0f;

  engine::GameObject* menu = engine::GameObject::Create("btnMenu", root->transform());
  auto* menuRect = engine::RectTransform::Ensure(menu);
  menuRect->sizeDelta = {400.0f, 120.0f};
  menuRect->SetAnchoredPosition({0.0f, -200.0f});
  menu->AddComponent<engine::Image>()->color = engine::Color::FromRGB(104, 227, 0);
  // NavigateScene is looked up at the click and not captured, so no pointer is held from build
  // time.
  menu->AddComponent<engine::Button>()->AddListener("OnClick_BackToMenu", [] {
    if (NavigateScene* nav = NavigateScene::Instance())
      nav->LoadStartMenu(SpecialLoadStartScene::NormalLoad, 0.0f);
    else
      engine::Debug::LogError("End Game placeholder: no NavigateScene to load the start menu");
  });
  engine::GameObject* label = engine::GameObject::Create("label", menu->transform());
  engine::RectTransform::Ensure(label)->Stretch();
  label->AddComponent<engine::Text>()->text = "Menu";
}

}  // namespace content
