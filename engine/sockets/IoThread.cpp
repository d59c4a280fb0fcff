/*
 * Runs an Asio context on a dedicated thread and shuts it down in order. A work guard keeps run()
 * from returning while the queue is empty; Stop releases the guard, waits for the thread to report
 * through running and ranOut that the work ran out, then stops the context and joins.
 */
#include "engine/sockets/IoThread.h"

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>
#include <cassert>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"

namespace engine {

namespace asio = boost::asio;

struct IoThread::State {
  asio::io_context context{1};
  std::optional<asio::executor_work_guard<asio::io_context::executor_type>> guard;
  std::thread thread;
  std::thread::id threadId;
  std::mutex mutex;
  std::condition_variable ranOut;
  bool running = true;  // guarded by mutex
  std::atomic<bool> stopped{false};
};

IoThread::IoThread() : state(std::make_unique<State>()) {
  state->guard.emplace(asio::make_work_guard(state->context));
  State* s = state.get();
  state->thread = std::thread([s] {
    // After a handler throws, run() can be entered again without restarting the context. A normal
    // return means the work ran out or the context was stopped, and ends the loop.
    for (;;) {
      try {
        s->context.run();
        break;
      } catch (const std::exception& e) {
        // A handler let an exception out: log it (on the main thread, the log is not
        // thread-safe) and keep the thread serving.
        std::string line = std::string("Socket I/O thread: unhandled exception: ") + e.what();
        MainThread::Post([line] { Debug::LogError(line); });
      }
    }
    std::lock_guard<std::mutex> lock(s->mutex);
    s->running = false;
    s->ranOut.notify_all();
  });
  state->threadId = state->thread.get_id();
}

IoThread::~IoThread() { Stop(); }

void IoThread::Post(std::function<void()> work) {
  if (state->stopped.load()) return;
  asio::post(state->context, std::move(work));
}

asio::io_context& IoThread::Context() { return state->context; }

bool IoThread::IsCurrentThread() const { return std::this_thread::get_id() == state->threadId; }

void IoThread::Stop(std::chrono::milliseconds grace) {
  assert(!IsCurrentThread() && "IoThread::Stop called from its own thread: it cannot join itself");
  // The exchange lets one caller through, so the destructor's Stop after an explicit one does
  // nothing.
  if (state->stopped.exchange(true)) return;
  state->guard.reset();
  {
    std::unique_lock<std::mutex> lock(state->mutex);
    // Wakes early once the loop has ended, so an idle thread does not use up the whole grace.
    state->ranOut.wait_for(lock, grace, [this] { return !state->running; });
  }
  state->context.stop();
  if (state->thread.joinable()) state->thread.join();
}

}  // namespace engine
