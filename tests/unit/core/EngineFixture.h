#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

// Every test starts from an empty world and a fresh clock.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Runtime::Get().Reset(); }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  std::vector<std::string> log;  // outlives the objects, whose teardown may still write to it
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
};

// Records its hooks into a shared log as "name:Hook".
class Recorder : public engine::Behaviour {
 public:
  Recorder(std::vector<std::string>* log, std::string id) : log_(log), id_(std::move(id)) {}
  void Awake() override { Log("Awake"); }
  void OnEnable() override { Log("OnEnable"); }
  void Start() override { Log("Start"); }
  void Update() override {
    if (logUpdates) Log("Update");
    if (onUpdate) onUpdate();
  }
  void FixedUpdate() override {
    if (logUpdates) Log("FixedUpdate");
  }
  void OnDisable() override { Log("OnDisable"); }
  void OnDestroy() override { Log("OnDestroy"); }
  bool logUpdates = false;
  std::function<void()> onUpdate;

 private:
  void Log(const char* hook) { log_->push_back(id_ + ":" + hook); }
  std::vector<std::string>* log_;
  std::string id_;
};
