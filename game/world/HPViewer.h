#pragma once
// A hit-point bar over a house, car or soldier: hidden when idle, shown for 2 seconds of game
// time after each hit (counted from each hit on its own, so quick hits hide it 2 s after the
// first), moved close to the hit (a third of the way back from the hit to where it hung, at
// its own height), coloured by the share of hit points left, with the number of humans inside
// beside it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Color.h"
#include "game/world/IHitPointViewer.h"

namespace engine {
class GameObject;
class Image;
class RichText;
class Transform;
}  // namespace engine

class HPViewer : public engine::Behaviour, public IHitPointViewer {
 public:
  static constexpr float kShowSeconds = 2.0f;

  // --- set with the owner (Build sets them all) ---
  engine::Transform* thisPosition = nullptr;  // where the bar hangs
  engine::GameObject* hpObject = nullptr;     // the bar, hidden when idle
  engine::Image* imgFill = nullptr;
  engine::RichText* humanCapacityText = nullptr;

  // The bar's colour for a share of hit points left.
  [[nodiscard]] static engine::Color FillColor(float share);
  // Where the bar moves for a hit at `hit` when it hangs at `current`.
  [[nodiscard]] static engine::Vector3 TowardsHit(engine::Vector3 current, engine::Vector3 hit);

  void ShowHitPoint(engine::Vector3 pos, int32_t humanCap, float hp, float maxHP) override;
  void StopShowHitPoint() override;
  void SetUpFillAmount(float amount, float total);
  [[nodiscard]] bool IsShown() const;

  // A bar `height` units above `owner`: a world-space canvas with a dark back, the fill and the
  // humans' number, and this component on it. Hidden until the first hit.
  static HPViewer* Build(engine::GameObject* owner, float height);

  void Start() override;

 private:
  engine::Routine ShowIE(engine::Vector3 pos, int humanCap, float hp, float maxHP);
};
