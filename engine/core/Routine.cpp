/*
 * Runs coroutines as tasks that stop at a wait and are picked up again by a per-frame or a
 * per-fixed-step pass. A task keeps its root frame and its leaf, the innermost routine, which is
 * the one to resume. Awaiting a nested routine moves the leaf down, and finishing it moves the
 * leaf back up. The wait types only record a condition in the task, which ResumeFrame or
 * ResumeFixed tests later. Finished tasks go to a spare list for the next Start.
 */
#include "engine/core/Routine.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include "engine/core/BlockPool.h"
#include "engine/core/Debug.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"

namespace engine {

// Coroutine frames come from the block pool: the game starts routines all the time (flights,
// knock-backs, deaths) and their frames come in a few sizes.
void* Routine::promise_type::operator new(std::size_t size) {
  // operator new runs before the promise exists, so the size is left in a variable outside it.
  lastFrameBytes = size;
  return BlockPool::Allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) {
  BlockPool::Free(frame, size);
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.continuation) {
    // Resume continues whatever leaf points at, so it must name the parent again before control
    // goes there.
    if (p.task) p.task->leaf = p.continuation;
    return p.continuation;
  }
  if (p.task) p.task->done = true;
  // With no parent to continue, control returns to Resume, which sees done and destroys the frame.
  return std::noop_coroutine();
}

// Logging without rethrowing lets the routine reach its end normally, so a parent awaiting it is
// resumed even after a failure.
void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Routine ended by an exception: ") + e.what());
  } catch (...) {
    Debug::LogError("Routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The nested routine joins its parent's task and starts at once; returning its handle transfers
// control without deepening the call stack.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  handle_.promise().task = parent.promise().task;
  handle_.promise().continuation = parent;
  if (handle_.promise().task) handle_.promise().task->leaf = handle_;
  return handle_;
}

namespace {
RoutineTask& TaskOf(Routine::Handle h, WaitKind kind) {
  RoutineTask* t = h.promise().task;
  if (!t) throw std::logic_error("A routine awaited outside StartRoutine?");
  t->leaf = h;
  t->wait = kind;
  // The frame is noted so that a wait ends in a later frame at the earliest, even one of zero
  // seconds.
  t->suspendFrame = Time::frameCount;
  t->suspendFixedStep = Time::fixedStepCount;
  return *t;
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  TaskOf(h, WaitKind::Seconds).wakeAt = Time::timeAsDouble + seconds;
}
void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  TaskOf(h, WaitKind::RealSeconds).wakeAt = Time::unscaledTimeAsDouble + seconds;
}
void NextFrame::await_suspend(Routine::Handle h) const { TaskOf(h, WaitKind::Frame); }
void NextFixedStep::await_suspend(Routine::Handle h) const { TaskOf(h, WaitKind::FixedStep); }
void WaitUntil::await_suspend(Routine::Handle h) const {
  TaskOf(h, WaitKind::Until).predicate = predicate;
}

// --- scheduler ---

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler scheduler;
  return scheduler;
}

RoutineId RoutineScheduler::Start(Component* owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return 0;
  std::unique_ptr<RoutineTask> task;
  if (spare_.empty()) {
    task = std::make_unique<RoutineTask>();
  } else {
    task = std::move(spare_.back());
    spare_.pop_back();
    *task = RoutineTask{};
  }
  task->id = nextId_++;
  task->owner = owner;
  task->root = h;
  task->leaf = h;
  // Set before Resume, because the first wait looks up its task through the promise.
  h.promise().task = task.get();
  RoutineTask& ref = *task;
  tasks_.push_back(std::move(task));
  RoutineId id = ref.id;
  // Runs the routine up to its first wait inside this call; one that never waits is finished
  // before Start returns its id.
  Resume(ref);
  return id;
}

void RoutineScheduler::Reserve(Routine example, size_t count) {
  Routine::Handle h = example.Release();
  if (!h) return;
  const size_t bytes = h.promise().frameBytes;
  h.destroy();  // never started: only its size was wanted
  if (count == 0) return;
  // Counts add up per block size, so routines whose frames fit the same block share one entry.
  if (const size_t block = BlockPool::BlockSize(bytes)) {
    auto it = std::find_if(reservedFrames_.begin(), reservedFrames_.end(),
                           [block](const auto& r) { return r.first == block; });
    if (it == reservedFrames_.end()) it = reservedFrames_.insert(it, {block, 0});
    it->second += count;
  }
  reservedTasks_ += count;
  reservePending_ = true;
}

void RoutineScheduler::MakeReserved() {
  // At the next pass rather than at each Reserve: a level's objects reserve while they are made,
  // and room made between them would spread them through memory.
  reservePending_ = false;
  for (const auto& [block, count] : reservedFrames_) BlockPool::Reserve(block, count);
  // Both lists may hold every task at once.
  tasks_.reserve(reservedTasks_);
  spare_.reserve(reservedTasks_);
  // Live and spare tasks both count: with 10 reserved, 3 live and 2 spare, 5 are made.
  for (size_t made = tasks_.size() + spare_.size(); made < reservedTasks_; ++made)
    spare_.push_back(std::make_unique<RoutineTask>());
}

void RoutineScheduler::Resume(RoutineTask& task) {
  task.running = true;
  task.wait = WaitKind::None;
  task.predicate = nullptr;
  task.leaf.resume();
  task.running = false;
  // A stop asked for during the run takes effect here, once the frame is suspended.
  if (task.done || task.stopped) Finish(task);
}

void RoutineScheduler::Finish(RoutineTask& task) {
  if (task.root) {
    task.root.destroy();  // destroys nested routines' frames with it
    task.root = {};
  }
  task.done = true;
  task.owner = nullptr;
}

void RoutineScheduler::Stop(RoutineId id) {
  for (auto& t : tasks_) {
    if (t && t->id == id && !t->done) {
      t->stopped = true;
      // A routine may stop itself, and destroying a frame that is executing is undefined, so
      // Resume finishes it afterwards.
      if (!t->running) Finish(*t);
      return;
    }
  }
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& t : tasks_) {
    if (t && t->owner == owner && !t->done) {
      t->stopped = true;
      if (!t->running) Finish(*t);
    }
  }
}

void RoutineScheduler::ResumeFrame() {
  if (reservePending_) MakeReserved();
  // Index loop: routines started while resuming are appended and wait for the next pass.
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t || t->done || t->running) continue;
    bool ready = false;
    switch (t->wait) {
      case WaitKind::Seconds:
        // The small slack absorbs rounding: with wakeAt 2.0, a clock at 1.9999995 counts as due. A
        // wait begun in frame 10 is due in frame 11 at the earliest.
        ready = Time::frameCount > t->suspendFrame && Time::timeAsDouble + 1e-6 >= t->wakeAt;
        break;
      case WaitKind::RealSeconds:
        ready =
            Time::frameCount > t->suspendFrame && Time::unscaledTimeAsDouble + 1e-6 >= t->wakeAt;
        break;
      case WaitKind::Frame:
        ready = Time::frameCount > t->suspendFrame;
        break;
      case WaitKind::Until:
        ready = Time::frameCount > t->suspendFrame && (!t->predicate || t->predicate());
        break;
      // Fixed-step waits land here and are left to ResumeFixed.
      default:
        break;
    }
    if (ready) Resume(*t);
  }
  Compact();
}

void RoutineScheduler::ResumeFixed() {
  if (reservePending_) MakeReserved();
  const size_t n = tasks_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineTask* t = tasks_[i].get();
    if (!t || t->done || t->running) continue;
    if (t->wait == WaitKind::FixedStep && Time::fixedStepCount > t->suspendFixedStep) Resume(*t);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  // Finished tasks are kept for reuse, so starting routines allocates no task once warmed up.
  size_t kept = 0;
  // Survivors keep their starting order: with A done, B live, C done and D live, B moves to 0, D
  // to 1 and the list shrinks to 2.
  for (size_t i = 0; i < tasks_.size(); ++i) {
    std::unique_ptr<RoutineTask>& t = tasks_[i];
    if (!t) continue;
    if (t->done && !t->running) {
      // Frees what the predicate captured instead of holding it while the task sits in the spare
      // list.
      t->predicate = nullptr;
      spare_.push_back(std::move(t));
      continue;
    }
    if (kept != i) tasks_[kept] = std::move(t);
    ++kept;
  }
  tasks_.resize(kept);
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks_) {
    if (t && !t->running) Finish(*t);
  }
  Compact();
  // The objects that reserved are gone with the scene; the blocks and tasks stay for the next.
  reservedTasks_ = 0;
  reservedFrames_.clear();
  reservePending_ = false;
}

size_t RoutineScheduler::Count() const {
  size_t n = 0;
  for (auto& t : tasks_)
    if (t && !t->done) ++n;
  return n;
}

}  // namespace engine
