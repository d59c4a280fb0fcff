#pragma once
// The leader's steering: turns the level's joystick value into his heading and velocity, every
// physics step once the player has touched the joystick. On the object tagged "Rozidor".
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

class TargetController : public engine::Behaviour {
 public:
  // Set with the leader's template.
  engine::Rigidbody* playerRozidorBody = nullptr;
  // The point the horde steers around (a child of the leader).
  engine::Ref<engine::Transform> rozidorSteeringPoint;

  // The last movement direction: x from the joystick's x, z from its y, y always 0.
  engine::Vector3 vectorVelocity{0.0f};
  // Set by the level controller at the first non-zero joystick value; steering starts then.
  bool isFirstGamePlayTouch = false;
  // Units per second: the speed stat's in-game value times CONSTANT_ZOMBIEROZIDOR_SPEED, taken at
  // start.
  float speed = 0.0f;

  void SetIsFirstGamePlayTouch(bool value) { isFirstGamePlayTouch = value; }
  engine::Transform* GetSteeringPoint() const { return rozidorSteeringPoint.get(); }
  // Faces the 2D direction (h1, v1): (0, 1) faces +z, (1, 0) faces +x; (0, 0) keeps the heading.
  void Twist(float h1, float v1);

  void Start() override;
  void FixedUpdate() override;
};
