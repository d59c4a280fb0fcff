#pragma once
// Runs the reference telemetry server (tools/telemetry-server, node) as a child process for the
// socket tests, the interop tests and the throughput benchmark: stdin carries commands, every
// stdout line (JSON) is collected by a reader thread.
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

class TelemetryServerProcess {
 public:
  // Empty when node and the server's node_modules are there; otherwise why the tests skip.
  static std::string SkipReason();
  // A port that was free a moment ago on 127.0.0.1.
  static uint16_t FreePort();

  TelemetryServerProcess(uint16_t port, std::map<std::string, std::string> env = {});
  // A started server on a free port. A port found free can be taken by a parallel test before
  // the server binds it, so a failed start is tried again on another port. Null (with `error`)
  // when every try failed.
  static std::unique_ptr<TelemetryServerProcess> StartOnFreePort(
      std::map<std::string, std::string> env = {}, std::string* error = nullptr);
  ~TelemetryServerProcess();

  // Spawns the server and waits for its "listening" line. False (with `error`) on failure.
  bool Start(std::string* error = nullptr);
  // SIGKILL, as a crashing server: no goodbye on any socket.
  void Kill();
  bool Running() const { return pid > 0; }
  pid_t Pid() const { return pid; }
  // One stdin command line (see the server's README).
  void Command(const std::string& line);

  std::vector<nlohmann::json> Lines() const;
  // Lines of `type` ("connect", "event", "pong", ...) so far.
  std::vector<nlohmann::json> LinesOfType(const std::string& type) const;
  // The `args[0]` of every event named `event` received so far, in arrival order.
  std::vector<nlohmann::json> EventData(const std::string& event) const;
  // The names of every event received so far, in arrival order.
  std::vector<std::string> EventNames() const;
  // Lines of `type` so far, without copying them.
  size_t CountOfType(const std::string& type) const;
  uint16_t Port() const { return port; }
  // CPU time the line reader has used so far (benchmarks take it out of their own figures).
  double ReaderCpuSeconds() const { return readerCpuNanos.load() * 1e-9; }
  // "http://127.0.0.1:PORT/publish/".
  std::string Url() const;

 private:
  void ReadLoop(int fd);
  void ParsePending() const;  // with `mutex` held
  uint16_t port;
  std::map<std::string, std::string> env;
  pid_t pid = -1;
  int stdinFd = -1;
  std::thread reader;
  mutable std::mutex mutex;
  std::vector<std::string> raw;               // every line read, in order
  mutable std::vector<nlohmann::json> lines;  // the JSON of raw[0, parsedUpTo)
  mutable size_t parsedUpTo = 0;
  std::map<std::string, size_t> counts;
  std::atomic<int64_t> readerCpuNanos{0};
};
