#include "engine/ui/FloatingTextManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"

namespace engine {

// A Canvas already on the object keeps its own render mode.
void FloatingTextManager::Awake() {
  if (!gameObject()->GetComponent<Canvas>())
    gameObject()->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
}

void FloatingTextManager::OnDestroy() {
  // The texts' tweens reach into the manager's records: they stop with it.
  for (const auto& f : live_)
    if (RichText* label = f->label.get()) Tween::Kill(label->gameObject());
}

void FloatingTextManager::RegisterStyle(const std::string& name, FloatingTextStyle style) {
  styles_[name] = style;
}

const FloatingTextStyle* FloatingTextManager::FindStyle(std::string_view name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? nullptr : &it->second;
}

RichText* FloatingTextManager::Show(std::string_view text, const Transform* at,
                                    std::string_view style) {
  if (!at) {
    Debug::LogError("FloatingTextManager::Show(\"" + std::string(text) + "\") at a null transform");
    return nullptr;
  }
  return Show(text, at->position(), style);
}

RichText* FloatingTextManager::Show(std::string_view text, Vector3 worldPosition,
                                    std::string_view styleName) {
  const FloatingTextStyle* found = FindStyle(styleName);
  if (!found) {
    Debug::LogError("FloatingTextManager: no style \"" + std::string(styleName) +
                    "\" is registered; text \"" + std::string(text) + "\" not shown");
    return nullptr;
  }
  if (!isActiveAndEnabled()) return nullptr;

  // A text that has gone away, or a new one; a spare whose object was destroyed is dropped.
  std::unique_ptr<Floating> f;
  while (!f && !spare_.empty()) {
    f = std::move(spare_.back());
    spare_.pop_back();
    if (!f->label) f.reset();
  }
  if (!f) f = MakeText(styleName);
  GameObject* go = f->label->gameObject();
  go->name = styleName;
  go->transform()->SetAsLastSibling();  // after the texts still floating, as a new one
  RichText* label = f->label.get();
  f->style = *found;
  f->start = worldPosition + f->style.offset;
  go->transform()->SetPosition(f->start);
  go->transform()->SetLocalScale(Vector3(f->style.startScale));
  label->text = text;
  label->fontSize = f->style.fontSize;
  label->color = f->style.color;
  label->keepClear = f->style.keepClear;
  static uint64_t shown = 0;
  label->shownOrder = ++shown;
  go->SetActive(true);

  Floating* moving = f.get();
  live_.push_back(std::move(f));
  Tween::Driver drive;
  drive.apply = [moving](float p) { Move(*moving, p); };
  Tween::Create(std::max(0.0f, moving->style.lifeTime), std::move(drive), go)
      .SetEase(Ease::Linear)
      .SetUnscaled(moving->style.unscaled)
      .OnComplete([this, moving] { Land(moving); });
  return label;
}

std::unique_ptr<FloatingTextManager::Floating> FloatingTextManager::MakeText(
    std::string_view name) {
  auto f = std::make_unique<Floating>();
  GameObject* go = GameObject::Create(std::string(name), transform());
  f->label = Ref<RichText>(go->AddComponent<RichText>());
  f->label->text.reserve(32);  // room for the usual line, so a reused text keeps its storage
  Tween::Reserve(1);           // and for the tween that floats it
  return f;
}

void FloatingTextManager::Reserve(int texts) {
  // Room in the lists too: the live one grows only when more texts float at once than ever.
  if (texts > 0) {
    live_.reserve(static_cast<size_t>(texts));
    spare_.reserve(static_cast<size_t>(texts));
  }
  while (static_cast<int>(live_.size() + spare_.size()) < texts) {
    std::unique_ptr<Floating> f = MakeText("FloatingText");
    f->label->gameObject()->SetActive(false);
    spare_.push_back(std::move(f));
  }
}

void FloatingTextManager::Move(const Floating& f, float p) {
  RichText* label = f.label.get();
  if (!label) return;
  Transform* t = label->transform();
  const FloatingTextStyle& style = f.style;
  const float rise = Easing::Evaluate(style.ease, p) * style.rise;
  t->SetPosition(f.start + Vector3(0.0f, rise, 0.0f));
  const float grow = Math::Clamp01(p / 0.2f);
  t->SetLocalScale(Vector3(style.startScale + (1.0f - style.startScale) * grow));
  const float fade =
      style.fadeFraction > 0.0f ? Math::Clamp01((1.0f - p) / style.fadeFraction) : 1.0f;
  label->color.a = style.color.a * fade;
}

void FloatingTextManager::Land(Floating* f) {
  auto it = std::find_if(live_.begin(), live_.end(), [f](const auto& l) { return l.get() == f; });
  if (it == live_.end()) return;
  std::unique_ptr<Floating> landed = std::move(*it);
  live_.erase(it);
  if (RichText* label = landed->label.get()) {
    label->gameObject()->SetActive(false);
    spare_.push_back(std::move(landed));
  }
}

std::vector<RichText*> FloatingTextManager::ActiveTexts() const {
  std::vector<RichText*> out;
  for (const auto& f : live_)
    if (RichText* t = f->label.get()) out.push_back(t);
  return out;
}

void FloatingTextManager::Clear() {
  while (!live_.empty()) {
    Floating* f = live_.back().get();
    // Its flight ends here: the object is handed out again and must move only with its new one.
    if (RichText* label = f->label.get()) Tween::Kill(label->gameObject());
    Land(f);
  }
}

}  // namespace engine
