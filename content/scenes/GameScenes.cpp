#include "content/scenes/GameScenes.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/foundation/LoadingSceneBuilder.h"
#include "game/progress/ProgressManagers.h"

namespace content {
namespace {
constexpr const char* kLoadingScene = "Loading";

void BuildStartScenePlaceholder() { engine::GameObject::Create("Start Menu"); }
// The managers live from the first scene on, so a first start writes its defaults at once.
void BuildLoading() {
  BuildLoadingScene();
  CreateProgressManagers();
}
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
