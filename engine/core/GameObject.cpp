/*
 * Keeps a tree of objects in step with the lifecycle hooks of their components. Attaching a
 * component, switching an object on or off, or giving it a new parent can lead to Awake, OnEnable
 * or OnDisable, and the awoken_ and enabledCalled_ flags keep Awake single and the other two
 * paired. An object's effective state is its own switch combined with its parent's effective
 * state, and RefreshActive carries a change down the tree. The lookups scan the Runtime's object
 * list.
 */
#include "engine/core/GameObject.h"

#include <deque>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject() { transform_.gameObject_ = this; }

GameObject::~GameObject() = default;

GameObject* GameObject::Create(const std::string& name, Transform* parent) {
  GameObject* go = Runtime::Get().NewObject(name);
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

Scene GameObject::scene() const {
  Scene s;
  s.handle = sceneHandle_;
  if (sceneHandle_ == Runtime::Get().activeSceneHandle)
    s = SceneManager::GetActiveScene();
  else if (sceneHandle_ == Runtime::Get().persistentSceneHandle)
    s.name = "DontDestroyOnLoad";
  return s;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  Runtime::Get().Register(c);
  // On an inactive object the hooks wait: awoken_ stays false, and RefreshActive runs Awake once
  // the object becomes active.
  if (!activeInHierarchy_ || destroyPending_) return;
  c->awoken_ = true;
  c->Awake();
  // Awake may have disabled the component or switched the object off and on, in which case
  // RefreshActive has already called OnEnable, so the conditions are read after it.
  if (c->enabled_ && activeInHierarchy_ && !c->enabledCalled_ && !c->destroyPending_) {
    c->enabledCalled_ = true;
    c->OnEnable();
    Runtime::Get().QueueStart(c);
  }
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  Transform* p = transform_.parent();
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::OnParentChanged() {
  Transform* p = transform_.parent();
  if (p) {
    // A child lives in its root's scene.
    int handle = p->gameObject()->sceneHandle_;
    std::vector<Transform*> stack{&transform_};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      t->gameObject()->sceneHandle_ = handle;
      for (Transform* c : t->children()) stack.push_back(c);
    }
  }
  RefreshActive(p ? p->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // An unchanged result ends the walk, since descendants take only this value from above: under an
  // inactive parent, flipping activeSelf_ changes nothing below.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (now) {
    // Parent first, components in order: Awake then OnEnable for each.
    for (size_t i = 0; i < components_.size(); ++i) {
      // Fetched by index on each pass, because a hook may add components and reallocate the list.
      Component* c = components_[i].get();
      if (!activeInHierarchy_) return;  // a hook deactivated us again
      if (c->destroyPending_) continue;
      if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
      }
      if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) Runtime::Get().QueueStart(c);
      }
    }
  } else {
    for (size_t i = 0; i < components_.size(); ++i) {
      Component* c = components_[i].get();
      // Routines stop even for a component that is not enabled, and before OnDisable runs.
      RoutineScheduler::Get().StopAll(c);
      if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
      }
    }
  }
  if (transform_.children().empty()) return;
  // Copy: a hook may reparent children. Into a list per nesting depth that keeps its storage
  // (a deque, so a deeper level added meanwhile moves no list), so pooled actors switching on
  // and off allocate nothing.
  static std::deque<std::vector<Transform*>> copies;
  // Counts the calls now looping over children: the outermost fills copies[0], and a child's
  // nested call fills copies[1] while the first list is still being read.
  static size_t depth = 0;
  if (copies.size() <= depth) copies.emplace_back();
  std::vector<Transform*>& kids = copies[depth];
  kids.assign(transform_.children().begin(), transform_.children().end());
  struct Nested {
    size_t& depth;
    ~Nested() { --depth; }
  } nested{++depth};
  // The state is read anew for each child, so if a hook switches this object off midway, the
  // remaining children get false and are not turned on.
  for (Transform* k : kids) k->gameObject()->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Find(const std::string& n) {
  for (auto& go : Runtime::Get().Objects())
    if (go && !go->destroyPending_ && go->activeInHierarchy_ && go->name == n) return go.get();
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view t) {
  for (auto& go : Runtime::Get().Objects())
    if (go && !go->destroyPending_ && go->activeInHierarchy_ && go->tag == t) return go.get();
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& t) {
  std::vector<GameObject*> out;
  for (auto& go : Runtime::Get().Objects())
    if (go && !go->destroyPending_ && go->activeInHierarchy_ && go->tag == t)
      out.push_back(go.get());
  return out;
}

}  // namespace engine
