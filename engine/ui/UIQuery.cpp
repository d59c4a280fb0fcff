#include "engine/ui/UIQuery.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

template <class T>
std::vector<T*> Shown() {
  std::vector<T*> out;
  for (T* c : GameObject::FindObjectsOfType<T>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace

std::string UIQuery::PathOf(const GameObject* go) {
  if (!go) return {};
  std::string path = go->name;
  for (const Transform* t = go->transform()->parent(); t; t = t->parent())
    path = t->gameObject()->name + "/" + path;
  return path;
}

std::vector<UIQuery::TextEntry> UIQuery::Texts() {
  std::vector<TextEntry> out;
  for (Text* t : Shown<Text>()) out.push_back(TextEntry{PathOf(t->gameObject()), t->DisplayText()});
  return out;
}

std::vector<UIQuery::ButtonEntry> UIQuery::Buttons() {
  std::vector<ButtonEntry> out;
  std::map<std::string, size_t> index;
  for (Button* b : Shown<Button>()) {
    for (const std::string& label : b->Labels()) {
      auto it = index.find(label);
      if (it == index.end()) {
        index[label] = out.size();
        out.push_back(ButtonEntry{label, b->IsPressable()});
      } else if (b->IsPressable()) {
        out[it->second].interactable = true;
      }
    }
  }
  return out;
}

Button* UIQuery::FindButton(const std::string& label) {
  for (Button* b : Shown<Button>())
    if (b->IsPressable() && b->HasLabel(label)) return b;
  return nullptr;
}

bool UIQuery::Tap(const std::string& label) {
  Button* b = FindButton(label);
  return b && b->Press();
}

Text* UIQuery::FindText(const std::string& path) {
  for (Text* t : Shown<Text>())
    if (PathOf(t->gameObject()) == path) return t;
  return nullptr;
}

std::optional<std::string> UIQuery::ReadText(const std::string& path) {
  if (Text* t = FindText(path)) return t->DisplayText();
  return std::nullopt;
}

std::optional<std::string> UIQuery::ReadRawText(const std::string& path) {
  if (Text* t = FindText(path)) return t->text;
  return std::nullopt;
}

Image* UIQuery::FindImage(const std::string& path) {
  for (Image* i : Shown<Image>())
    if (PathOf(i->gameObject()) == path) return i;
  return nullptr;
}

std::optional<float> UIQuery::ReadFill(const std::string& path) {
  if (Image* i = FindImage(path)) return i->fillAmount();
  return std::nullopt;
}

Json UIQuery::TextsJson() {
  Json out = Json::object();
  std::map<std::string, int> seen;
  for (const TextEntry& e : Texts()) {
    int n = ++seen[e.path];
    out[n == 1 ? e.path : e.path + " #" + std::to_string(n)] = e.text;
  }
  return out;
}

Json UIQuery::ButtonsJson() {
  Json out = Json::object();
  for (const ButtonEntry& e : Buttons()) out[e.label] = e.interactable;
  return out;
}

}  // namespace engine
