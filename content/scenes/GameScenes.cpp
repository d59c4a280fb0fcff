#include "content/scenes/GameScenes.h"

#include "content/scenes/CityLevelScene.h"
#include "content/scenes/EndGameSceneBuilder.h"
#include "content/scenes/StartSceneBuilder.h"
#include "content/scenes/TestLevelScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "game/ads/IronSourceManager.h"
#include "game/ads/WatchAds.h"
#include "game/foundation/LoadingSceneBuilder.h"
#include "game/foundation/NavigateScene.h"
#include "game/net/NetLauncher.h"
#include "game/progress/ProgressManagers.h"

namespace content {
namespace {
constexpr const char* kLoadingScene = "Loading";

// The managers live from the first scene on, so a first start writes its defaults at once.
// The ad manager initialises the ad network and the launcher starts the server link at start.
void BuildLoading() {
  BuildLoadingScene();
  CreateProgressManagers();
  WatchAds::Instance();
  TarvoSDK::Advertising::IronSourceManager::Instance();
  DADav::NetLauncher::Instance();
}
}  // namespace

void RegisterGameScenes() {
  engine::SceneManager::RegisterScene(kLoadingScene, BuildLoading);
  engine::SceneManager::RegisterScene(NavigateScene::START_SCENE, [] { BuildStartScene(); });
  engine::SceneManager::RegisterScene(NavigateScene::GAME_LEVEL_1_SCENE,
                                      [] { BuildCityLevelScene(0); });
  engine::SceneManager::RegisterScene(NavigateScene::GAME_LEVEL_2_SCENE,
                                      [] { BuildCityLevelScene(1); });
  // The small test box stays reachable for trying out new actors.
  engine::SceneManager::RegisterScene("Test Level", BuildTestLevelScene);
  engine::SceneManager::RegisterScene(NavigateScene::END_GAME_SCENE, [] { BuildEndGameScene(); });
}

void OpenFirstScene() {
  engine::SceneManager::CreateActiveScene(kLoadingScene);
  BuildLoading();
}

}  // namespace content
