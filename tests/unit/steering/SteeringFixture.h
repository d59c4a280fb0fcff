/*
 * Gives the steering tests a fresh world, agents that can be steered without running a frame, and
 * a behaviour with a known answer. Set-up changes the global frame rate and resets the runtime,
 * and tear-down resets the runtime again and puts the old rate back. Agents made here share one
 * settings object, so a change a test makes to it applies to them all.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/steering/Neighborhood.h"
#include "engine/steering/SteeringAgent.h"
#include "engine/steering/SteeringSettings.h"

// An empty world whose frames are exactly one fixed step long (50 frames a second).
class SteeringTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rate is static and outlives the test, so it has to be handed back for the tests that
    // follow.
    savedFrameRate_ = engine::Application::targetFrameRate;
    engine::Application::targetFrameRate = 50;
    engine::Runtime::Get().Reset();
    settings = std::make_shared<engine::SteeringSettings>();
    settings->maxSpeed = 4.0f;
    settings->maxForce = 10.0f;
    settings->neighborRadius = 3.0f;
  }
  void TearDown() override {
    engine::Runtime::Get().Reset();
    engine::Application::targetFrameRate = savedFrameRate_;
  }

  // The pose is written twice: to the transform, and to the agent's own `position` and `forward`,
  // which direct calls to a behaviour read. `facing` may have any length but zero.
  template <class T = engine::SteeringAgent>
  T* MakeAgent(engine::Vector3 position, engine::Vector3 facing = engine::Vector3(0, 0, 1),
               const std::string& tag = "Flock") {
    auto* go = engine::GameObject::Create("agent");
    go->tag = tag;
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(engine::Math::LookRotation(facing));
    T* agent = go->AddComponent<T>();
    agent->activeSettings = settings;
    agent->position = position;
    agent->forward = engine::Math::Normalized(facing);
    return agent;
  }
  engine::Neighborhood* MakeNeighborhood() {
    return engine::GameObject::Create("flock")->AddComponent<engine::Neighborhood>();
  }
  // One frame = one fixed step here.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }

  std::shared_ptr<engine::SteeringSettings> settings;

 private:
  int savedFrameRate_ = 60;
};

// A behaviour that always asks for the same force, and records what it was given.
class ConstantBehavior : public engine::SteeringBehavior {
 public:
  explicit ConstantBehavior(engine::Vector3 f = engine::Vector3(0)) : force(f) {}
  void GetSteeringBehaviorVector(engine::Vector3& steer, engine::SteeringAgent& agent,
                                 std::span<const engine::Neighbor> surroundings) override {
    // The result is overwritten, not added to.
    steer = force;
    lastAgent = &agent;
    lastSurroundings = static_cast<int>(surroundings.size());
    ++calls;
  }
  engine::Vector3 force;
  engine::SteeringAgent* lastAgent = nullptr;
  // -1 means not called yet, as opposed to 0, a call without neighbours.
  int lastSurroundings = -1;
  int calls = 0;
};
