#include "content/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/LoadingSceneBuilder.h"

namespace content {
namespace {
constexpr const char* kLoadingScene = "Loading";

void BuildStartScenePlaceholder() { engine::GameObject::Create("Start Menu"); }
void BuildLoading() { BuildLoadingScene(); }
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
