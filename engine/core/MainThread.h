#pragma once
// A queue of callbacks that other threads post and the main thread drains at the start of
// each frame. The only thread-safe entry point of the engine.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThread {
 public:
  // Safe from any thread. The callback runs on the main thread at the next Drain.
  static void Post(std::function<void()> callback);
  // Main thread only: runs every callback posted so far, in posting order.
  static void Drain();
};

}  // namespace engine
