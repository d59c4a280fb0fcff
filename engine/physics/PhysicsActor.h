#pragma once
// Internal: what the pair filter and the contact scan need to know of one Bullet object. Each
// Bullet object of the world carries a pointer to one of these as its user pointer; its owner
// (a Rigidbody, or a Collider with an object of its own) keeps it up to date before adding the
// object to the world.
namespace engine {

class Collider;
class Rigidbody;

struct PhysicsActor {
  Rigidbody* body = nullptr;     // the body the object moves with; null for a static collider
  Collider* collider = nullptr;  // the single collider of this object; null for a body's shape
  int colliderId = 0;            // its InstanceId, so the contact scan need not visit it
  int layer = 0;                 // the layer the object was added to the world with
  int floorId = 0;               // a body's floor (Rigidbody::SetFloor), which it never pairs with
  bool trigger = false;
  bool dynamic = false;  // moved by the simulation (a non-kinematic body's own shape)
  bool inert = false;    // a body without solid colliders: pairs with nothing
  bool floor = false;    // some body's floor: its pairs with bodies look at their floors
  bool crowd = false;    // a crowd member's shape: never pairs with another (Rigidbody::SetCrowd)
};

}  // namespace engine
