#pragma once
// The frame loop and the owner of every GameObject. One frame:
//   queued main-thread callbacks, Input systems
//   fixed steps while the scaled clock is ahead (none at time scale 0):
//     Start of new components, FixedUpdate, fixed-step routines, Physics systems
//   Start of new components, Update, frame routines, LateUpdate
//   PostLate systems (tweens, animators), Render systems
//   EndOfFrame systems, delayed and deferred destroys, scene activation, quit
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

class GameObject;
class Component;

enum class Phase { Input, Physics, PostLate, Render, EndOfFrame };

class Runtime {
 public:
  static Runtime& Get();

  // One frame. Without an argument the clock is virtual: real time advances by exactly
  // 1 / Application::targetFrameRate. The desktop loop passes the measured real delta.
  void Step();
  void Step(double realDeltaSeconds);
  // Runs frames until `realSeconds` of (virtual) real time have passed or the app quits.
  void RunFor(double realSeconds);
  double FrameSeconds() const;

  // Engine services hook into the frame here. Lower `order` runs first within a phase.
  int AddSystem(Phase phase, std::function<void()> fn, int order = 0);
  void RemoveSystem(int id);

  // Raised by Reset after every object is gone, so services can drop their state.
  Event<> onReset;
  // Destroys every object (also those that survive loads), stops every routine, cancels
  // pending loads and restarts the clocks. For tests and for a fresh start of the app.
  void Reset();

  // True while Reset or quitting destroys everything; singletons must not create themselves then.
  bool IsTearingDown() const { return tearingDown_; }
  bool QuitRequested() const { return quitRequested_; }
  bool HasQuit() const { return hasQuit_; }
  void RequestQuit() { quitRequested_ = true; }
  // Quits now, without another frame, as a requested quit does at the end of a frame
  // (OnApplicationQuit, then everything torn down, routines included); nothing when the game
  // has quit already. A run that ends for any reason ends this way.
  void Quit() {
    quitRequested_ = true;
    if (!hasQuit_) DoQuit();
  }
  void SendApplicationPause(bool paused);

  // --- used by GameObject, Component, Object and SceneManager ---
  // Creation order; destroyed slots are null until the end of the frame.
  const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }
  GameObject* NewObject(const std::string& name);
  void Register(Component* c);
  void QueueStart(Component* c);
  void ScheduleDestroy(class Object* object, float delay);
  void DestroyImmediate(GameObject* go);
  void DestroyImmediate(Component* c);
  // The per-step hooks, each with its list of the components that may override it.
  enum Hook { kFixedHook, kUpdateHook, kLateHook, kHookCount };
  // Called by a base hook: the component does not override it, so it leaves that list.
  void DropHook(Component* c, Hook hook);
  int activeSceneHandle = 0;
  int persistentSceneHandle = -1;
  int NewSceneHandle() { return nextSceneHandle_++; }

 private:
  Runtime();
  ~Runtime();
  void RunFixedSteps();
  void FlushStarts();
  void RunSystems(Phase phase);
  void EndOfFrame();
  void DoQuit();
  void CompactComponents();
  void CompactHooks();
  void Unregister(Component* c);
  template <class F>
  void RunHook(Hook hook, F call);

  struct System {
    int id;
    Phase phase;
    int order;
    std::function<void()> fn;
  };
  struct DelayedDestroy {
    double at;
    int instanceId;
    std::shared_ptr<struct ObjectLife> life;
    class Object* object;
  };

  void DestroyAll();
  std::vector<std::unique_ptr<GameObject>> objects_;  // creation order; null once destroyed
  std::vector<Component*> components_;                // creation order; null once destroyed
  // Per hook, in creation order, the components whose hook has not shown itself to be the base
  // one (null once destroyed or dropped); compacted at the end of the frame.
  std::vector<Component*> hooks_[kHookCount];
  bool hooksDirty_ = false;
  std::vector<Component*> pendingStart_;
  std::vector<Component*> startBatch_;  // the queue being started, empty between flushes
  std::vector<DelayedDestroy> delayed_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<System> systems_;
  int nextSystemId_ = 1;
  int nextSceneHandle_ = 1;
  bool quitRequested_ = false;
  bool hasQuit_ = false;
  bool componentsDirty_ = false;
  bool objectsDirty_ = false;
  bool tearingDown_ = false;
};

}  // namespace engine
