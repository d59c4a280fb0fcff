#pragma once
// What a thrown zombie asks of a house (the House component implements it).
namespace engine {
class Transform;
}

class IHouseTarget {
 public:
  virtual ~IHouseTarget() = default;
  // `bullet` is the thrown zombie; its position is where the house shows its hit points.
  virtual void OnGotHitByBullet(engine::Transform* bullet, float damage) = 0;
};
