#pragma once
// Small helpers for the menu and HUD builders, in canvas units (reference 1080 x 1920, portrait;
// positions from the parent's centre). Objects are named after the fields that refer to them.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace content::menu_ui {

// Opaque: what lies under a window does not show through its panel.
inline const engine::Color kPanel = engine::Color::FromRGB(30, 34, 30);
inline const engine::Color kDim = engine::Color(0.0f, 0.0f, 0.0f, 0.65f);
inline const engine::Color kGreen = engine::Color::FromRGB(104, 227, 0);
inline const engine::Color kDarkGreen = engine::Color::FromRGB(24, 70, 30);
inline const engine::Color kRed = engine::Color::FromRGB(226, 38, 0);
inline const engine::Color kGrey = engine::Color::FromRGB(90, 90, 90);
inline const engine::Color kYellow = engine::Color::FromRGB(255, 200, 40);

inline engine::GameObject* Ui(const std::string& name, engine::Transform* parent,
                              engine::Vector2 size, engine::Vector2 position) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform* rect = engine::RectTransform::Ensure(go);
  rect->sizeDelta = size;
  rect->SetAnchoredPosition(position);
  return go;
}

inline engine::GameObject* FullScreen(const std::string& name, engine::Transform* parent) {
  engine::GameObject* go = engine::GameObject::Create(name, parent);
  engine::RectTransform::Ensure(go)->Stretch();
  return go;
}

inline engine::Image* AddImage(engine::GameObject* go, engine::Color color,
                               const std::string& sprite = "") {
  auto* image = go->AddComponent<engine::Image>();
  image->color = color;
  image->sprite = sprite;
  return image;
}

template <class T = engine::Text>
T* AddText(engine::GameObject* go, const std::string& text, float fontSize,
           engine::Color color = engine::Color::White()) {
  auto* label = go->AddComponent<T>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  return label;
}

// A white ring that empties as a countdown runs (a radial fill).
inline engine::Image* AddCountdownRing(engine::GameObject* go) {
  engine::Image* ring = AddImage(go, engine::Color::White(), "countdown_ring");
  ring->type = engine::Image::Type::Filled;
  ring->fillMethod = engine::Image::FillMethod::Radial360;
  return ring;
}

// A text child filling its parent.
template <class T = engine::Text>
T* Label(engine::GameObject* parent, const std::string& name, const std::string& text,
         float fontSize, engine::Color color = engine::Color::White()) {
  return AddText<T>(FullScreen(name, parent->transform()), text, fontSize, color);
}

// A coloured button with its caption as a child text "label", bound to a method by name.
template <class C>
engine::Button* AddButton(engine::GameObject* go, C* owner, void (C::*method)(),
                          const char* handler, const std::string& caption, engine::Color color,
                          float fontSize = 48.0f) {
  AddImage(go, color);
  auto* button = go->AddComponent<engine::Button>();
  button->AddListener(owner, method, handler);
  if (!caption.empty()) Label(go, "label", caption, fontSize);
  return button;
}

}  // namespace content::menu_ui
