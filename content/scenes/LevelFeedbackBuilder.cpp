/*
 * Makes the burst effects and the objects that show damage texts in a level. MakeLevelEffects
 * returns prefabs that differ in colour, size, growth and time; BuildLevelFeedback takes such a
 * set and loads it into the pool. A burst restarts its own growth whenever it is enabled, so the
 * code that spawns it has no scale to reset.
 */
#include "content/scenes/LevelFeedbackBuilder.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/pool/SpawnPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/FloatingTextManager.h"
#include "game/foundation/PoolKey.h"
#include "game/level/TextDamageUI.h"

namespace content {
namespace {

using engine::Vector3;

// World units per canvas unit of the floating texts: a 40-unit font is 0.8 world units tall.
constexpr float kTextScale = 0.02f;

// Grows from `size` to `size * grow` over `seconds` each time the pool hands it out.
class EffectBurst : public engine::Behaviour {
 public:
  float size = 1.0f, grow = 2.0f, seconds = 0.8f;
  void OnEnable() override {
    engine::Transform* t = transform();
    // A reused object may still have a tween and its grown scale, so the old tween is stopped
    // first and then the scale goes back to the start. Blood runs from 0.6 to 0.6 * 1.8 = 1.08 in
    // 0.8 s.
    engine::Tween::Kill(t);
    t->SetLocalScale(Vector3(size));
    engine::Tween::Scale(t, size * grow, seconds).SetEase(engine::Ease::OutQuad);
  }
  // Keeps a burst that is switched off early from being scaled further while inactive.
  void OnDisable() override { engine::Tween::Kill(transform()); }
};

engine::Prefab Burst(const char* name, engine::Color color, float size, float grow, float seconds) {
  // Made once outside the lambda, so the instances of one effect share it.
  auto material =
      std::make_shared<engine::Material>(color, engine::Material::RenderMode::Fade, name);
  material->renderQueue = engine::Material::kTransparentRenderQueue;
  // Captures by value, but for the name that copies just the pointer, so the text must outlive the
  // prefab, as a string literal does.
  return engine::Prefab(name, [=](engine::GameObject& go) {
    // The offset raises the unit sphere by half its size, so it grows upwards from the object's
    // position.
    auto* r = go.AddComponent<engine::MeshRenderer>(engine::PrimitiveType::Sphere, Vector3(1.0f),
                                                    Vector3(0.0f, 0.5f, 0.0f));
    r->meshName = name;
    r->SetSharedMaterial(material);
    auto* burst = go.AddComponent<EffectBurst>();
    burst->size = size;
    burst->grow = grow;
    burst->seconds = seconds;
  });
}

}  // namespace

LevelEffects MakeLevelEffects() {
  using engine::Color;
  return LevelEffects{
      Burst("Blood", Color(0.62f, 0.05f, 0.05f, 0.75f), 0.6f, 1.8f, 0.8f),
      Burst("Impact", Color(1.0f, 0.85f, 0.4f, 0.7f), 0.8f, 2.5f, 1.8f),
      Burst("Explosion", Color(1.0f, 0.45f, 0.1f, 0.8f), 2.0f, 3.0f, 0.8f),
      Burst("Flash", Color(1.0f, 0.95f, 0.6f, 0.85f), 0.8f, 1.6f, 0.8f),
  };
}

void BuildLevelFeedback(const LevelEffects& effects) {
  engine::GameObject* pool = engine::GameObject::Create(PoolKey::POOL_KEY_POOLUI);
  auto* spawn = pool->AddComponent<engine::SpawnPool>(PoolKey::POOL_KEY_POOLUI);
  spawn->AddTemplate(effects.blood, 24);
  spawn->AddTemplate(effects.impact, 12);
  spawn->AddTemplate(effects.explosion, 4);
  spawn->AddTemplate(effects.flash, 2);

  engine::GameObject* feedback = engine::GameObject::Create("Feedback");
  feedback->transform()->SetLocalScale(Vector3(kTextScale));
  auto* manager = feedback->AddComponent<engine::FloatingTextManager>();
  feedback->AddComponent<TextDamageUI>()->managerTextDame = manager;
}

}  // namespace content
