#pragma once
// The one network thread of a socket client: an Asio context run by a thread it owns.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace boost::asio {
class io_context;
}

namespace engine {

class IoThread {
 public:
  // Starts the thread at once; it runs until Stop or destruction.
  IoThread();
  // Stops and joins (see Stop).
  ~IoThread();
  IoThread(const IoThread&) = delete;
  IoThread& operator=(const IoThread&) = delete;

  // Safe from any thread. Runs `work` on the I/O thread, in posting order. Work posted after
  // Stop is dropped.
  void Post(std::function<void()> work);
  // The context, for sockets and timers that live on this thread. Use it on the I/O thread only.
  boost::asio::io_context& Context();
  bool IsCurrentThread() const;

  // Lets queued work and open operations finish for up to `grace`, then stops the context and
  // joins. Idempotent. Must not be called from the I/O thread itself (it would join itself).
  // Operations still pending are destroyed with the context, without running.
  void Stop(std::chrono::milliseconds grace = std::chrono::milliseconds(0));

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace engine
