#pragma once
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

// Every test starts from an empty world, a fresh clock and a first scene named "Boot".
class FoundationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Runtime::Get().Reset();
    engine::SceneManager::CreateActiveScene("Boot");
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name; }
};
