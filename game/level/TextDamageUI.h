#pragma once
// The level's floating texts and effects: damage numbers, zombies' last words (at most one
// every 1 to 3 seconds), humans' chatter, the gene and truck texts, each in its style of the
// scene's floating-text manager; effects through UIEffectInPool. One per level scene; it is the
// world's ILevelFeedback while it lives.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/world/ILevelFeedback.h"

namespace engine {
class FloatingTextManager;
}

class TextDamageUI : public engine::Behaviour, public ILevelFeedback {
 public:
  static constexpr const char* HUMAN_WANDERING_KEY = "Human_Wandering";
  static constexpr const char* DAME_NORMAL_KEY = "Dame_normal";
  static constexpr const char* DAME_DIE_KEY = "Dame_die";
  static constexpr const char* GET_GENE = "Get_Gene";
  static constexpr const char* LOAD_TRUCK = "Load_Truck";

  static const std::array<const char*, 7> kHumanLines;
  static const std::array<const char*, 4> kDieLines;

  // Set with the scene; without styles of its own it gets the default look of the five keys.
  engine::FloatingTextManager* managerTextDame = nullptr;
  bool isZombieDiePlayed = false;  // a death message was shown recently

  // The level's one, while it is the world's feedback (a runtime reset ends that too).
  static TextDamageUI* Instance() {
    return instance_ && ILevelFeedback::Instance() == instance_ ? instance_ : nullptr;
  }
  // The look of the five styles: colour, size, motion and life time.
  static void RegisterDefaultStyles(engine::FloatingTextManager& manager);

  void ShowDamage(engine::Transform* positionTextDamage, int damage) override;
  void ShowDieMessage(engine::Transform* positionTextDamage) override;
  void ShowHumanWanderingText(engine::Transform* positionText) override;
  void ShowEatGeneText(engine::Transform* positionText) override;
  void ShowLoadTruckText(engine::Transform* positionText, int16_t amount,
                         int16_t missionRequire) override;
  void ShowLeavingTruck(engine::Transform* positionText) override;
  void ShowOffEffect(const engine::Prefab& effect, engine::Vector3 position,
                     engine::Quaternion rotation, float timeExist) override;
  engine::GameObject* SpawnEffect(const engine::Prefab& effect, engine::Vector3 position,
                                  engine::Quaternion rotation) override;
  void DespawnEffect(engine::GameObject* effect, float timeExist) override;

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Show(std::string_view text, engine::Transform* at, const char* style);
  engine::Routine DieThrottleIE();

  std::string line_;  // the truck's count is written here, not into a new string each time

  static inline TextDamageUI* instance_ = nullptr;
};
