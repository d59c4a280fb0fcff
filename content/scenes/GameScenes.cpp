#include "content/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace content {
namespace {
constexpr const char* kLoadingScene = "Loading";

void BuildStartScenePlaceholder() { engine::GameObject::Create("Start Menu"); }
void BuildLoading() { engine::GameObject::Create("Loading Screen"); }
}  // namespace

void RegisterGameScenes() {
  engine::SceneManager::RegisterScene(kLoadingScene, BuildLoading);
  engine::SceneManager::RegisterScene("Start Scene", BuildStartScenePlaceholder);
}

void OpenFirstScene() {
  engine::SceneManager::CreateActiveScene(kLoadingScene);
  BuildLoading();
}

}  // namespace content
