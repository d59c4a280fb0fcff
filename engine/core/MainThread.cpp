/*
 * Passes callbacks between threads through one mutex-guarded list that Drain takes over as a
 * batch.
 */
#include "engine/core/MainThread.h"

namespace engine {
namespace {
std::mutex& QueueMutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThread::Post(std::function<void()> callback) {
  std::lock_guard<std::mutex> lock(QueueMutex());
  Queue().push_back(std::move(callback));
}

void MainThread::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard<std::mutex> lock(QueueMutex());
    // Callbacks run after the lock is released, so one may Post again; the new one waits for the
    // next Drain.
    batch.swap(Queue());
  }
  for (auto& cb : batch) cb();
}

}  // namespace engine
