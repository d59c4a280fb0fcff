/*
 * Base fixture for UI tests that resets the one shared runtime before and after each test, so
 * objects left by one cannot show up in the next.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/camera/Screen.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

// An empty world at 60 frames per second, with helpers that build UI trees.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::targetFrameRate = 60;
    engine::Runtime::Get().Reset();
    // The screen size is global and some tests change it, so it is set afresh each time.
    engine::Screen::width = 1080;
    engine::Screen::height = 1920;
  }
  void TearDown() override { engine::Runtime::Get().Reset(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine::Runtime::Get().Step();
  }
  engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
    return engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
  }
  template <class T>
  T* Add(engine::GameObject* parent, const std::string& name) {
    // Makes a new object on each call, even when the name is already taken.
    return Child(parent, name)->AddComponent<T>();
  }
};
