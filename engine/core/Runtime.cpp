/*
 * Drives the game frame by frame and owns the game objects. Step advances the clocks, runs the
 * fixed steps, then starts, updates and renders, and leaves the heavier changes to EndOfFrame:
 * deferred destroys, scene loads, list compaction and a requested quit. Objects and components
 * store their own index into the lists here, so a removal nulls the slot and sets a dirty flag,
 * and a later compaction closes the gaps and rewrites the indices. Quitting and Reset share
 * DestroyAll for the teardown.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

Runtime& Runtime::Get() {
  static Runtime runtime;
  return runtime;
}

// Negative, so it can never equal a handle from NewSceneHandle, which counts up from 1, nor 0,
// which stands for no scene yet.
Runtime::Runtime() { persistentSceneHandle = -1; }

// Reached only through exit() while objects are alive (a normal quit has torn them down).
// Static services their components unregister from may already be gone by now, so the objects
// are parked where they stay reachable instead of being destroyed.
Runtime::~Runtime() {
  // Out of memory at exit ends the process either way.
  // NOLINTNEXTLINE(bugprone-unhandled-exception-at-new)
  static auto* parked = new std::vector<std::unique_ptr<GameObject>>();
  for (auto& o : objects_)
    if (o) parked->push_back(std::move(o));
}

double Runtime::FrameSeconds() const {
  // A target of zero or less falls back to 60, so the division is always defined: 30 gives about
  // 0.0333 s, -1 about 0.0167 s.
  int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
  return 1.0 / fps;
}

void Runtime::Step() { Step(FrameSeconds()); }

void Runtime::RunFor(double realSeconds) {
  // The small margin absorbs rounding in the summed deltas. At 60 frames a second, RunFor(1.0)
  // should take 60 frames; without it a sum a hair below 1 would cost a 61st.
  double end = Time::unscaledTimeAsDouble + realSeconds - 1e-9;
  while (Time::unscaledTimeAsDouble < end && !hasQuit_) Step();
}

void Runtime::Step(double realDelta) {
  if (hasQuit_) return;
  // Handle 0 means no scene exists yet; objects made during the frame need one to belong to.
  if (activeSceneHandle == 0) SceneManager::CreateActiveScene("Untitled");

  ++Time::frameCount;
  Time::unscaledDeltaTime = static_cast<float>(realDelta);
  Time::unscaledTimeAsDouble += realDelta;
  Time::unscaledTime = static_cast<float>(Time::unscaledTimeAsDouble);
  Time::realtimeSinceStartup = Time::unscaledTime;
  // A long frame is cut to maximumDeltaTime before scaling, and a negative scale counts as 0, so
  // game time never runs backward. With a maximum of 0.1 and scale 2, a 0.5 s hitch moves game
  // time by 0.2 s but unscaled time by the full 0.5 s.
  double scaled =
      std::min<double>(realDelta, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  // Must come before RunFixedSteps, which catches the fixed clock up to this one.
  Time::timeAsDouble += scaled;

  MainThread::Drain();
  RunSystems(Phase::Input);

  RunFixedSteps();

  // The fixed steps have overwritten both fields with their own values, so they are set here for
  // Update and what follows. Drained callbacks and Input systems ran earlier and still saw the
  // values of the frame before, although the unscaled clock had moved on.
  Time::time = static_cast<float>(Time::timeAsDouble);
  Time::deltaTime = static_cast<float>(scaled);
  // Needed even after the fixed steps: there may have been none this frame, or their callbacks may
  // have queued more components. Start thus comes before the first Update.
  FlushStarts();
  RunHook(kUpdateHook, [](Component* c) { c->Update(); });
  RoutineScheduler::Get().ResumeFrame();
  RunHook(kLateHook, [](Component* c) { c->LateUpdate(); });
  RunSystems(Phase::PostLate);
  RunSystems(Phase::Render);
  EndOfFrame();
}

template <class F>
void Runtime::RunHook(Hook hook, F call) {
  // By index and up to the size at the start: components added meanwhile wait for the next pass.
  const std::vector<Component*>& list = hooks_[hook];
  // The list is reached through its vector and each slot is read afresh, so a callback that adds
  // components may reallocate the storage without upsetting the walk. A slot nulled meanwhile is
  // skipped.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) call(c);
  }
}

// Finds the slot through the component's stored index, without a search. An index of -1 marks a
// hook already dropped, so a second call does nothing; Unregister relies on this when it drops all
// hooks.
void Runtime::DropHook(Component* c, Hook hook) {
  const int index = c->hookIndex_[hook];
  if (index < 0) return;
  hooks_[hook][static_cast<size_t>(index)] = nullptr;
  c->hookIndex_[hook] = -1;
  hooksDirty_ = true;
}

void Runtime::CompactHooks() {
  for (int h = 0; h < kHookCount; ++h) {
    std::vector<Component*>& list = hooks_[h];
    // std::remove keeps the order of what stays, so hooks still run in creation order. The indices
    // must then follow: [A, null, C] becomes [A, C] and C's index goes from 2 to 1, or DropHook
    // would null the wrong slot.
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    for (size_t i = 0; i < list.size(); ++i) list[i]->hookIndex_[h] = static_cast<int>(i);
  }
  hooksDirty_ = false;
}

void Runtime::RunFixedSteps() {
  const double dt = Time::fixedDeltaTime;
  // The gap between the two clocks is the leftover carried between frames, so no separate
  // accumulator is needed. With a step of 0.02 and 0.05 s of new game time, two steps run and 0.01
  // s waits. The tolerance lets a step run when rounding leaves the game clock just short of it.
  while (Time::fixedTimeAsDouble + dt <= Time::timeAsDouble + 1e-7) {
    Time::fixedTimeAsDouble += dt;
    ++Time::fixedStepCount;
    Time::fixedTime = static_cast<float>(Time::fixedTimeAsDouble);
    // Code called within a step reads the same time and deltaTime fields as in Update, but gets
    // the step's values.
    Time::time = Time::fixedTime;
    Time::deltaTime = Time::fixedDeltaTime;
    Time::inFixedTimeStep = true;
    FlushStarts();
    RunHook(kFixedHook, [](Component* c) { c->FixedUpdate(); });
    RoutineScheduler::Get().ResumeFixed();
    RunSystems(Phase::Physics);
    Time::inFixedTimeStep = false;
    if (Time::timeScale <= 0.0f) break;
  }
}

void Runtime::FlushStarts() {
  // Start may add components that queue themselves; run until the queue is empty. The batch
  // swaps storage with the queue and keeps it, so starting components allocates nothing once
  // both have met the level's busiest frame.
  while (!pendingStart_.empty()) {
    // Empty here, so making room copies nothing; never while it is walked (Start may register).
    if (startBatch_.capacity() < pendingStart_.capacity())
      startBatch_.reserve(pendingStart_.capacity());
    // After the swap, components queued by a Start land in the other vector, so the batch being
    // walked does not grow; the outer loop picks them up.
    startBatch_.swap(pendingStart_);
    for (Component* c : startBatch_) {
      // Null slots are components unregistered while queued. The started_ test also covers
      // duplicates, as QueueStart does not look for an earlier entry.
      if (!c || c->started_ || c->destroyPending_) continue;
      if (!c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;  // queued again on enable
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

void Runtime::QueueStart(Component* c) { pendingStart_.push_back(c); }

int Runtime::AddSystem(Phase phase, std::function<void()> fn, int order) {
  int id = nextSystemId_++;
  systems_.push_back(System{id, phase, order, std::move(fn)});
  // RunSystems relies on this order. The sort is stable, so equal orders keep the order they were
  // added in: orders 0, -5, 0 within one phase run as -5, then the two zeros, first added first.
  std::stable_sort(systems_.begin(), systems_.end(), [](const System& a, const System& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  return id;
}

void Runtime::RemoveSystem(int id) {
  systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                [id](const System& s) { return s.id == id; }),
                 systems_.end());
}

void Runtime::RunSystems(Phase phase) {
  // By index: a system may add another.
  for (size_t i = 0; i < systems_.size(); ++i) {
    if (systems_[i].phase != phase) continue;
    auto fn = systems_[i].fn;  // a copy: the system may remove itself
    fn();
  }
}

GameObject* Runtime::NewObject(const std::string& name) {
  if (activeSceneHandle == 0) SceneManager::CreateActiveScene("Untitled");
  auto go = std::unique_ptr<GameObject>(new GameObject());
  go->name = name;
  go->sceneHandle_ = activeSceneHandle;
  // The list owns the object; growing it moves only the owning pointers, so this raw pointer holds
  // until the object is destroyed.
  GameObject* raw = go.get();
  raw->registryIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(go));
  return raw;
}

// Enters the component in every hook list, since it is not yet known which hooks it overrides. It
// does not ask for a Start; QueueStart does that.
void Runtime::Register(Component* c) {
  c->registryIndex_ = static_cast<int>(components_.size());
  components_.push_back(c);
  // Every component may wait for its Start at once (a pool's actors spawned in one frame); the
  // batch being started catches up at the next flush.
  if (pendingStart_.capacity() < components_.size()) pendingStart_.reserve(components_.capacity());
  for (int h = 0; h < kHookCount; ++h) {
    c->hookIndex_[h] = static_cast<int>(hooks_[h].size());
    hooks_[h].push_back(c);
  }
}

void Runtime::ScheduleDestroy(Object* object, float delay) {
  if (delay > 0.0f) {
    // The due time is in game time: a delay of 2 requested at time 10 falls due at 12, and stands
    // still while the time scale is 0. The shared life record outlasts the object, so EndOfFrame
    // can tell whether the raw pointer may still be used.
    delayed_.push_back(
        DelayedDestroy{Time::timeAsDouble + delay, object->InstanceId(), object->Life(), object});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // The flag keeps an object destroyed twice in a frame from being queued twice.
    if (!go->destroyPending_) {
      go->destroyPending_ = true;
      destroyQueue_.push_back(go);
    }
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    assert(!dynamic_cast<Transform*>(c) && "Destroy of a Transform: destroy its GameObject");
    // The assert is compiled out when NDEBUG is defined; there the request is simply ignored.
    if (dynamic_cast<Transform*>(c)) return;
    if (!c->destroyPending_) {
      c->destroyPending_ = true;
      componentDestroyQueue_.push_back(c);
    }
  }
}

void Runtime::DestroyImmediate(Component* c) {
  GameObject* go = c->gameObject_;
  // Routines are stopped here and again after the callbacks, because OnDisable or OnDestroy may
  // start new ones for a component about to be freed.
  RoutineScheduler::Get().StopAll(c);
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  if (c->awoken_) c->OnDestroy();
  RoutineScheduler::Get().StopAll(c);
  // Must come before the erase below, which frees the component: Unregister still reads its
  // indices.
  Unregister(c);
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(),
                         [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

void Runtime::DestroyImmediate(GameObject* go) {
  go->destroyPending_ = true;
  // Children first, so a parent's OnDestroy still sees itself whole... and its children gone.
  while (!go->transform_.children().empty()) {
    DestroyImmediate(go->transform_.children().back()->gameObject());
  }
  // Two passes, so every component gets its OnDisable before the first OnDestroy runs and siblings
  // are still there to be used.
  for (auto& c : go->components_) {
    RoutineScheduler::Get().StopAll(c.get());
    if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
  for (auto& c : go->components_) {
    if (c->awoken_) c->OnDestroy();
    RoutineScheduler::Get().StopAll(c.get());
  }
  go->activeInHierarchy_ = false;
  if (Transform* p = go->transform_.parent()) {
    auto& kids = p->children_;
    kids.erase(std::remove(kids.begin(), kids.end(), &go->transform_), kids.end());
    go->transform_.parent_ = nullptr;
    ++Transform::writes_;
  }
  for (auto& c : go->components_) Unregister(c.get());
  objectsDirty_ = true;
  // The slot is emptied, not erased, so the indices of the other objects stay right until
  // compaction.
  objects_[go->registryIndex_].reset();  // frees the object and its components
}

void Runtime::Unregister(Component* c) {
  if (c->registryIndex_ >= 0) components_[c->registryIndex_] = nullptr;
  c->registryIndex_ = -1;
  for (int h = 0; h < kHookCount; ++h) DropHook(c, static_cast<Hook>(h));
  if (!pendingStart_.empty())
    std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
  componentsDirty_ = true;
}

void Runtime::EndOfFrame() {
  RunSystems(Phase::EndOfFrame);
  // Delayed destroys whose time has come join the queue.
  for (size_t i = 0; i < delayed_.size();) {
    // The life record is checked before the object pointer is touched. An erase leaves i alone, as
    // the next entry slides into its place.
    if (!delayed_[i].life->alive) {
      delayed_.erase(delayed_.begin() + i);
    } else if (Time::timeAsDouble + 1e-6 >= delayed_[i].at) {  // float delays round up
      Object* o = delayed_[i].object;
      delayed_.erase(delayed_.begin() + i);
      ScheduleDestroy(o, 0.0f);
    } else {
      ++i;
    }
  }
  // Repeats because OnDisable and OnDestroy may schedule further destroys; those go in this same
  // frame.
  while (!componentDestroyQueue_.empty() || !destroyQueue_.empty()) {
    std::vector<Component*> cs;
    cs.swap(componentDestroyQueue_);
    for (Component* c : cs) {
      // Skipped when its object is being destroyed as a whole in this pass.
      if (!c->gameObject_->destroyPending_) DestroyImmediate(c);
    }
    std::vector<GameObject*> gos;
    gos.swap(destroyQueue_);
    std::vector<std::shared_ptr<ObjectLife>> lives;
    lives.reserve(gos.size());
    for (GameObject* g : gos) lives.push_back(g->Life());
    for (size_t i = 0; i < gos.size(); ++i)
      if (lives[i]->alive) DestroyImmediate(gos[i]);  // a parent may have taken it already
  }
  // Loads come after the destroys and before compaction, so the slots emptied by a scene change
  // are closed below.
  SceneManager::ProcessLoads();
  if (componentsDirty_) CompactComponents();
  if (hooksDirty_) CompactHooks();
  if (objectsDirty_) {
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    for (size_t i = 0; i < objects_.size(); ++i) objects_[i]->registryIndex_ = static_cast<int>(i);
    objectsDirty_ = false;
  }
  if (quitRequested_ && !hasQuit_) DoQuit();
}

void Runtime::CompactComponents() {
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  for (size_t i = 0; i < components_.size(); ++i)
    components_[i]->registryIndex_ = static_cast<int>(i);
  // Unregister nulls entries in the start queue as well, so they are swept here too.
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                      pendingStart_.end());
  componentsDirty_ = false;
  CompactHooks();
}

void Runtime::SendApplicationPause(bool paused) {
  std::vector<Component*> snapshot = components_;
  for (Component* c : snapshot)
    if (c && c->gameObject_->activeInHierarchy_) c->OnApplicationPause(paused);
}

void Runtime::DoQuit() {
  // Walks a copy, since OnApplicationQuit may add components and so reallocate the list.
  std::vector<Component*> snapshot = components_;
  for (Component* c : snapshot)
    if (c && c->awoken_ && c->gameObject_->activeInHierarchy_) c->OnApplicationQuit();
  // Set before the teardown, so Step or Quit called from an OnDestroy does nothing.
  hasQuit_ = true;
  // Tear down so OnDisable/OnDestroy run before the process ends.
  DestroyAll();
}

void Runtime::DestroyAll() {
  tearingDown_ = true;
  // Callbacks may create objects during the teardown, so it takes another pass, up to four; the
  // limit ends it when they keep doing so. Destroying from the root takes the whole hierarchy at
  // once.
  for (int pass = 0; pass < 4; ++pass) {
    bool any = false;
    for (size_t i = objects_.size(); i-- > 0;) {
      if (i >= objects_.size()) continue;
      if (GameObject* go = objects_[i].get()) {
        DestroyImmediate(go->transform()->root()->gameObject());
        any = true;
      }
    }
    if (!any) break;
  }
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  if (!objects_.empty()) Debug::LogWarning("Objects created while tearing down were kept");
  tearingDown_ = false;
  RoutineScheduler::Get().Clear();
  CompactComponents();
}

void Runtime::Reset() {
  // Comes first, while the lists and stored indices are still whole, because Unregister uses them.
  // Systems stay registered through a Reset, and scene handles go on counting, so a Scene value
  // kept from before matches no later one.
  DestroyAll();
  SceneManager::CancelLoads();
  components_.clear();
  for (auto& list : hooks_) list.clear();
  hooksDirty_ = false;
  pendingStart_.clear();
  delayed_.clear();
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  componentsDirty_ = false;
  objectsDirty_ = false;
  quitRequested_ = false;
  hasQuit_ = false;
  // With no scene set, the next Step or NewObject creates an untitled one.
  activeSceneHandle = 0;
  Time::time = Time::deltaTime = Time::unscaledTime = Time::unscaledDeltaTime = 0.0f;
  Time::fixedTime = Time::realtimeSinceStartup = 0.0f;
  Time::timeScale = 1.0f;
  Time::frameCount = 0;
  Time::timeAsDouble = Time::unscaledTimeAsDouble = Time::fixedTimeAsDouble = 0.0;
  Time::fixedStepCount = 0;
  Time::inFixedTimeStep = false;
  Object::BeginSceneInstanceIds();
  // Raised last, so listeners find the clocks and lists already reset.
  onReset.Raise();
}

}  // namespace engine
