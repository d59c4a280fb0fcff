#pragma once
// Scenes are registered by name with a builder that creates their objects. Loading replaces the
// active scene at the end of a frame, once the load has been allowed to activate.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class AsyncOperation {
 public:
  // When false the scene loads but waits; set it to true to let it replace the active scene.
  bool allowSceneActivation = true;
  bool isDone() const { return isDone_; }
  float progress() const { return progress_; }  // 0.9 while loaded and held back, 1 when done
  const std::string& sceneName() const { return sceneName_; }

 private:
  friend class SceneManager;
  std::string sceneName_;
  int requestFrame_ = 0;
  bool isDone_ = false;
  float progress_ = 0.0f;
};

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(const std::string& name, Builder builder);
  static bool HasScene(const std::string& name);
  // Starts a background load; nullptr (with an error line) when no scene has that name.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene GetActiveScene();
  // Raised after a scene's builder has run and it became the active scene.
  static Event<Scene>& sceneLoaded();

  // Called by the runtime at the end of a frame.
  static void ProcessLoads();
  static void CancelLoads();
  // Creates an empty active scene with that name (used at start-up and in tests).
  static void CreateActiveScene(const std::string& name);
};

}  // namespace engine
