#pragma once
// A fresh world per test, fixed steps on demand, and a component that logs its contacts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

// Logs "CollisionEnter:other", "CollisionExit:other", "TriggerEnter:other", "TriggerExit:other".
class ContactLog : public engine::Behaviour {
 public:
  // The vector is borrowed, so it must outlive any step that can still report a contact to this
  // component.
  explicit ContactLog(std::vector<std::string>* log) : log_(log) {}
  void OnCollisionEnter(const engine::Collision& c) override {
    last = c;
    // Logged before the hook runs, because the hook may deactivate or destroy the other object
    // whose name is read here.
    Add("CollisionEnter", c.collider);
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit(const engine::Collision& c) override { Add("CollisionExit", c.collider); }
  void OnTriggerEnter(engine::Collider* other) override {
    Add("TriggerEnter", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(engine::Collider* other) override { Add("TriggerExit", other); }

  engine::Collision last;
  std::function<void(const engine::Collision&)> onCollisionEnter;
  std::function<void(engine::Collider*)> onTriggerEnter;

 private:
  void Add(const char* what, engine::Collider* other) {
    // Uses the collider's own object, not its body's, so a child collider appears under the
    // child's name.
    log_->push_back(std::string(what) + ":" + (other ? other->gameObject()->name : "?"));
  }
  std::vector<std::string>* log_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  using Log = std::vector<std::string>;
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }

  // Exactly `n` frames of one fixed step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i)
      engine::Runtime::Get().Step(static_cast<double>(engine::Time::fixedDeltaTime));
  }

  // A 20 x 1 x 20 static box whose top is at y = 0.
  engine::GameObject* Ground(Log* log = nullptr, const std::string& name = "ground") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(engine::Vector3(0, -0.5f, 0));
    go->AddComponent<engine::BoxCollider>()->SetSize(engine::Vector3(20, 1, 20));
    if (log) go->AddComponent<ContactLog>(log);
    return go;
  }
  // A dynamic ball of radius 0.5 at `p`.
  engine::GameObject* Ball(engine::Vector3 p, Log* log = nullptr,
                           const std::string& name = "ball") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(p);
    go->AddComponent<engine::SphereCollider>();
    go->AddComponent<engine::Rigidbody>();
    if (log) go->AddComponent<ContactLog>(log);
    return go;
  }
  // A dynamic capsule that cannot turn, a zombie's size (radius 0.4, height 1.8, its feet at the
  // object's origin), at `p`.
  engine::GameObject* Walker(engine::Vector3 p, const std::string& name = "walker") {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetPosition(p);
    auto* capsule = go->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(0.4f);
    capsule->SetHeight(1.8f);
    capsule->SetCenter(engine::Vector3(0, 0.9f, 0));
    go->AddComponent<engine::Rigidbody>()->SetFreezeRotation(true);
    return go;
  }
  // A fresh world of a ground and a walker at `p` standing on it two ways: with the ground as its
  // floor, or (`onFloor` false) meeting it as a contact. The floor tests compare the two.
  engine::Rigidbody* WalkerOnGround(bool onFloor, engine::Vector3 p, const std::string& name) {
    engine::Runtime::Get().Reset();
    engine::GameObject* ground = Ground();
    auto* body = Walker(p, name)->GetComponent<engine::Rigidbody>();
    if (onFloor) body->SetFloor(ground->GetComponent<engine::Collider>());
    return body;
  }
};
