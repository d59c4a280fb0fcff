/*
 * Keeps the scene builders by name and turns load requests into scene changes. LoadSceneAsync only
 * queues an operation; ProcessLoads, run by Runtime at the end of a frame, hands the due ones to
 * Activate, which replaces the old scene's objects and raises sceneLoaded.
 */
#include "engine/core/SceneManager.h"

#include <deque>
#include <map>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

struct SceneState {
  std::map<std::string, SceneManager::Builder> builders;
  std::deque<std::shared_ptr<AsyncOperation>> pending;
  std::string activeName;
  Event<Scene> loaded;
};

SceneState& State() {
  // Created on first use, so scenes can be registered even during static initialization.
  static SceneState s;
  return s;
}

void Activate(const std::string& name) {
  Runtime& rt = Runtime::Get();
  int old = rt.activeSceneHandle;
  // Switched before the destroys, so objects created by the old scene's OnDestroy calls join the
  // new scene and are not collected below.
  SceneManager::CreateActiveScene(name);
  // The old scene's roots go; objects that survive loads live in the persistent scene.
  std::vector<GameObject*> doomed;
  for (auto& go : rt.Objects())
    if (go && go->scene().handle == old && !go->transform()->parent()) doomed.push_back(go.get());
  // Destroying one root may destroy another on the list; the shared records still tell after the
  // object is freed.
  std::vector<std::shared_ptr<ObjectLife>> lives;
  lives.reserve(doomed.size());
  for (GameObject* g : doomed) lives.push_back(g->Life());
  for (size_t i = 0; i < doomed.size(); ++i)
    if (lives[i]->alive) rt.DestroyImmediate(doomed[i]);
  auto it = State().builders.find(name);
  Object::BeginSceneInstanceIds();
  if (it != State().builders.end() && it->second) it->second();
  State().loaded.Raise(SceneManager::GetActiveScene());
}

}  // namespace

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  for (auto& go : Runtime::Get().Objects())
    if (go && go->scene().handle == handle && !go->transform()->parent()) out.push_back(go.get());
  return out;
}

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
  State().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) { return State().builders.count(name) > 0; }

// Returns null for an unregistered name, so callers must check before using the operation.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  if (!HasScene(name)) {
    Debug::LogError("LoadSceneAsync: no scene registered as \"" + name + "\"");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  op->sceneName_ = name;
  op->requestFrame_ = Time::frameCount;
  State().pending.push_back(op);
  return op;
}

Scene SceneManager::GetActiveScene() {
  Scene s;
  s.handle = Runtime::Get().activeSceneHandle;
  s.name = State().activeName;
  return s;
}

Event<Scene>& SceneManager::sceneLoaded() { return State().loaded; }

void SceneManager::ProcessLoads() {
  auto& pending = State().pending;
  // Loads finish in order; one held back holds back those behind it.
  while (!pending.empty()) {
    auto op = pending.front();
    // A load requested in frame 10 activates at the end of frame 11 at the earliest.
    if (Time::frameCount <= op->requestFrame_) break;  // loading takes at least one frame
    op->progress_ = 0.9f;
    if (!op->allowSceneActivation) break;
    // Removed before Activate, since the builder may itself queue or cancel loads. One it queues
    // carries the current frame number and so waits for the next frame.
    pending.pop_front();
    Activate(op->sceneName_);
    op->progress_ = 1.0f;
    op->isDone_ = true;
  }
}

void SceneManager::CancelLoads() { State().pending.clear(); }

// Changes only the handle and name; existing objects keep their old handle.
void SceneManager::CreateActiveScene(const std::string& name) {
  Runtime& rt = Runtime::Get();
  rt.activeSceneHandle = rt.NewSceneHandle();
  State().activeName = name;
}

}  // namespace engine
