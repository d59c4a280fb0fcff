#pragma once
// Keeps the running routines and resumes them at their points of the frame.
#include <memory>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class Component;

enum class WaitKind { None, Seconds, RealSeconds, Frame, FixedStep, Until };

struct RoutineTask {
  RoutineId id = 0;
  Component* owner = nullptr;
  Routine::Handle root;
  std::coroutine_handle<> leaf;  // the innermost routine, the one to resume
  WaitKind wait = WaitKind::None;
  double wakeAt = 0.0;
  int suspendFrame = 0;
  long suspendFixedStep = 0;
  std::function<bool()> predicate;
  bool done = false;
  bool stopped = false;
  bool running = false;
};

class RoutineScheduler {
 public:
  static RoutineScheduler& Get();

  RoutineId Start(Component* owner, Routine routine);
  // Room for `count` more routines like `example` (not run, only measured) at once: their
  // frames and tasks are made before the next pass resumes routines. Reservations add up until
  // Clear, which a scene change calls.
  void Reserve(Routine example, size_t count);
  void Stop(RoutineId id);
  void StopAll(const Component* owner);
  void ResumeFrame();
  void ResumeFixed();
  void Clear();
  size_t Count() const;

 private:
  void Resume(RoutineTask& task);
  void Finish(RoutineTask& task);
  void Compact();
  void MakeReserved();

  std::vector<std::unique_ptr<RoutineTask>> tasks_;
  std::vector<std::unique_ptr<RoutineTask>> spare_;  // finished, for reuse
  size_t reservedTasks_ = 0;
  bool reservePending_ = false;
  std::vector<std::pair<size_t, size_t>> reservedFrames_;  // block size, frames reserved
  RoutineId nextId_ = 1;
};

}  // namespace engine
