#include "engine/ui/FloatingTextManager.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RichText.h"

namespace engine {

void FloatingTextManager::Awake() {
  if (!gameObject()->GetComponent<Canvas>())
    gameObject()->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
}

void FloatingTextManager::RegisterStyle(const std::string& name, FloatingTextStyle style) {
  styles_[name] = style;
}

const FloatingTextStyle* FloatingTextManager::FindStyle(const std::string& name) const {
  auto it = styles_.find(name);
  return it == styles_.end() ? nullptr : &it->second;
}

RichText* FloatingTextManager::Show(const std::string& text, const Transform* at,
                                    const std::string& style) {
  if (!at) {
    Debug::LogError("FloatingTextManager::Show(\"" + text + "\") at a null transform");
    return nullptr;
  }
  return Show(text, at->position(), style);
}

RichText* FloatingTextManager::Show(const std::string& text, Vector3 worldPosition,
                                    const std::string& styleName) {
  const FloatingTextStyle* found = FindStyle(styleName);
  if (!found) {
    Debug::LogError("FloatingTextManager: no style \"" + styleName + "\" is registered; text \"" +
                    text + "\" not shown");
    return nullptr;
  }
  if (!isActiveAndEnabled()) return nullptr;
  const FloatingTextStyle style = *found;
  GameObject* go = GameObject::Create(styleName, transform());
  Vector3 start = worldPosition + style.offset;
  go->transform()->SetPosition(start);
  go->transform()->SetLocalScale(Vector3(style.startScale));
  RichText* label = go->AddComponent<RichText>();
  label->text = text;
  label->fontSize = style.fontSize;
  label->color = style.color;
  label->keepClear = style.keepClear;
  live_.push_back(Ref<RichText>(label));

  Transform* t = go->transform();
  const float life = std::max(0.0f, style.lifeTime);
  Tween::To<float>([] { return 0.0f; },
                   [t, label, start, style](float p) {
                     float rise = Easing::Evaluate(style.ease, p) * style.rise;
                     t->SetPosition(start + Vector3(0.0f, rise, 0.0f));
                     float grow = Math::Clamp01(p / 0.2f);
                     t->SetLocalScale(Vector3(style.startScale + (1.0f - style.startScale) * grow));
                     float fade = style.fadeFraction > 0.0f
                                      ? Math::Clamp01((1.0f - p) / style.fadeFraction)
                                      : 1.0f;
                     label->color.a = style.color.a * fade;
                   },
                   1.0f, life)
      .SetEase(Ease::Linear)
      .SetUnscaled(style.unscaled)
      .SetTarget(go)
      .OnComplete([self = Ref<FloatingTextManager>(this), ref = Ref<GameObject>(go)] {
        GameObject* g = ref.get();
        if (!g) return;
        if (FloatingTextManager* m = self.get()) {
          auto& live = m->live_;
          live.erase(
              std::remove_if(live.begin(), live.end(),
                             [g](const Ref<RichText>& r) { return !r || r->gameObject() == g; }),
              live.end());
        }
        Object::Destroy(g);
      });
  return label;
}

std::vector<RichText*> FloatingTextManager::ActiveTexts() const {
  std::vector<RichText*> out;
  for (const Ref<RichText>& r : live_)
    if (RichText* t = r.get()) out.push_back(t);
  return out;
}

void FloatingTextManager::Clear() {
  for (const Ref<RichText>& r : live_)
    if (RichText* t = r.get()) Object::Destroy(t->gameObject());
  live_.clear();
}

}  // namespace engine
