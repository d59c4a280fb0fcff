#pragma once
// A level's floating feedback: the floating-text manager with TextDamageUI (the world's
// ILevelFeedback), and the pool "PoolUI" with the effect templates it serves.
#include "engine/core/Prefab.h"

namespace content {

struct LevelEffects {
  engine::Prefab blood;      // a hurt or launched zombie, 0.8 s
  engine::Prefab impact;     // where a thrown zombie's counted hit lands, 1.8 s
  engine::Prefab explosion;  // cars, meteors, the shot-down aircraft
  engine::Prefab flash;      // the cannon's muzzle
};

// The effect templates: small procedural bursts (a fading sphere that grows).
LevelEffects MakeLevelEffects();

// Creates "Feedback" (texts) and "PoolUI" preloaded with the templates.
void BuildLevelFeedback(const LevelEffects& effects);

}  // namespace content
