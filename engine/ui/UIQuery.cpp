/*
 * Answers questions about the UI from the live scene on each call, keeping no index of its own.
 * Lookups by path or label filter components through Shown and take the first match, while
 * ButtonAt walks the canvas trees so that draw order decides. Tap builds on FindButton and, when a
 * row label has no match, scrolls the active lists to bring that row's view into being.
 */
#include "engine/ui/UIQuery.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RecycledListView.h"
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
  // Each parent's name goes in front, so the walk up from the object ends with the root's name
  // first.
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
  // Maps a label to its position in out, so the entries keep the order in which labels were first
  // met.
  std::map<std::string, size_t> index;
  for (Button* b : Shown<Button>()) {
    for (const std::string& label : b->Labels()) {
      auto it = index.find(label);
      if (it == index.end()) {
        index[label] = out.size();
        out.push_back(ButtonEntry{label, b->IsPressable()});
      } else if (b->IsPressable()) {
        // The flag is only ever raised, so a blocked button cannot hide a pressable one that
        // shares its label.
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

namespace {
// The row index at the end of a row label, "OnClick_Row[7]" -> 7.
int RowIndexOf(const std::string& label) {
  // The shortest label accepted has one character before the bracket, as in "R[7]".
  if (label.size() < 4 || label.back() != ']') return -1;
  size_t open = label.rfind('[');
  // Refuses empty brackets: in "Row[]" open is 3 and the size 5, and 5 > 4.
  if (open == std::string::npos || open + 2 > label.size() - 1) return -1;
  int n = 0;
  for (size_t i = open + 1; i + 1 < label.size(); ++i) {
    // Testing n before it grows keeps the result at 10000009 or less, well inside an int.
    if (label[i] < '0' || label[i] > '9' || n > 1000000) return -1;
    n = n * 10 + (label[i] - '0');
  }
  return n;
}
}  // namespace

bool UIQuery::Tap(const std::string& label) {
  Button* b = FindButton(label);
  if (!b) {
    int row = RowIndexOf(label);
    if (row >= 0) {
      for (RecycledListView* list : RecycledListView::ActiveLists()) {
        // Passes over lists too short for the row and those already showing it, whose buttons
        // FindButton has searched.
        if (row >= list->itemCount() || list->ShownRow(row)) continue;
        float before = list->scrollOffset();
        list->ScrollIntoView(row);
        // Searched again because the scroll may have created or refilled the row's view. The first
        // list that yields the label stays scrolled; the others get their old offset back.
        if ((b = FindButton(label))) break;
        list->SetScrollOffset(before);
      }
    }
  }
  return b && b->Press();
}

namespace {
// Depth-first over shown objects, parents before children: the order things are drawn in.
void CollectButtonsAt(const Transform* t, Vector2 screen, Button*& hit) {
  // Each match overwrites hit, so the last one visited, drawn on top, wins.
  const GameObject* go = t->gameObject();
  if (!go->activeInHierarchy()) return;
  if (Button* b = go->GetComponent<Button>(); b && b->IsPressable()) {
    if (const RectTransform* rt = go->GetComponent<RectTransform>();
        rt && rt->ScreenRect().Contains(screen))
      hit = b;
  }
  // A list's rows are pressable only where the list shows them.
  if (const auto* list = go->GetComponent<RecycledListView>()) {
    const RectTransform* area =
        list->viewport ? list->viewport.get() : go->GetComponent<RectTransform>();
    // Leaves only this list's subtree; a button on the list object itself has already been
    // considered, and siblings are still visited.
    if (area && !area->ScreenRect().Contains(screen)) return;
  }
  for (const Transform* c : t->children()) CollectButtonsAt(c, screen, hit);
}
}  // namespace

Button* UIQuery::ButtonAt(Vector2 screen) {
  Button* hit = nullptr;
  for (Canvas* c : Canvas::RootCanvases()) {
    if (c->renderMode != Canvas::RenderMode::ScreenSpaceOverlay) continue;
    // The same hit is passed through all canvases, so a match in a later canvas replaces one from
    // an earlier canvas.
    CollectButtonsAt(c->transform(), screen, hit);
  }
  return hit;
}

bool UIQuery::SetJoystick(float x, float y) {
  Joystick* j = Joystick::Active();
  if (!j) return false;
  j->SetValue(Vector2(x, y));
  return true;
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
    // A new path starts at zero, so its first text gets 1 and keeps the bare path; without the
    // suffix a repeat would overwrite it.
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
