/*
 * Launches the node server with posix_spawn, sends it commands through a stdin pipe and gathers
 * its stdout on a reader thread. Start builds the environment, spawns the child, then polls the
 * gathered records for a "listening" one. ReadLoop stores raw JSON lines and counts per type under
 * `mutex`; the query methods take the same mutex, and those that need JSON parse what has arrived
 * since the last query. Start and the destructor both go through Kill, which ends the process
 * before it joins the reader.
 */
#include "tests/support/TelemetryServerProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace {

const std::string kServerDir = std::string(HORDE_SOURCE_DIR) + "/tools/telemetry-server";

// Walks PATH by hand and returns the first executable match. Empty PATH entries are skipped, and
// an unset PATH or no match gives an empty string.
std::string FindNode() {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    std::string candidate = dir + "/node";
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

}  // namespace

std::string TelemetryServerProcess::SkipReason() {
  if (FindNode().empty()) return "node is not installed (apt-get install nodejs npm)";
  // Looks for a file inside each package, so a node_modules folder with only part of the install
  // also leads to a skip.
  if (!std::filesystem::exists(kServerDir + "/node_modules/socket.io/package.json") ||
      !std::filesystem::exists(kServerDir + "/node_modules/better-sqlite3/package.json")) {
    return "the telemetry server's node_modules are missing: run `npm ci` in "
           "tools/telemetry-server";
  }
  return {};
}

uint16_t TelemetryServerProcess::FreePort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel choose; getsockname below reads the choice back. If either call fails
  // the result is 0.
  addr.sin_port = 0;
  socklen_t len = sizeof(addr);
  uint16_t port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
    port = ntohs(addr.sin_port);
  }
  close(fd);
  return port;
}

std::unique_ptr<TelemetryServerProcess> TelemetryServerProcess::StartOnFreePort(
    std::map<std::string, std::string> env, std::string* error) {
  constexpr int kTries = 5;
  for (int i = 0; i < kTries; ++i) {
    // A new object per try, since the port is fixed at construction. After a success `error` may
    // still hold the text of an earlier try, so callers should test the pointer.
    auto server = std::make_unique<TelemetryServerProcess>(FreePort(), env);
    if (server->Start(error)) return server;
  }
  return nullptr;
}

TelemetryServerProcess::TelemetryServerProcess(uint16_t port,
                                               std::map<std::string, std::string> env)
    : port(port), env(std::move(env)) {
  signal(SIGPIPE, SIG_IGN);  // a dead server must not take the test with it
}

TelemetryServerProcess::~TelemetryServerProcess() { Kill(); }

bool TelemetryServerProcess::Start(std::string* error) {
  // Also joins the reader of an earlier run, so none of its late lines can land in the containers
  // cleared below. This lets Start serve as a restart on the same port.
  Kill();
  {
    std::lock_guard<std::mutex> lock(mutex);
    raw.clear();
    lines.clear();
    parsedUpTo = 0;
    counts.clear();
  }
  int in[2], out[2];
  // O_CLOEXEC keeps the parent's pipe ends out of the child. The copies that dup2 makes at 0 and 1
  // don't carry the flag, so they survive the exec.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    if (error) *error = "pipe failed";
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);

  // Later assignments win: the inherited environment first, then PORT and DB, then the caller's
  // `env`.
  std::map<std::string, std::string> all;
  for (char** e = environ; *e; ++e) {
    std::string kv = *e;
    size_t eq = kv.find('=');
    if (eq != std::string::npos) all[kv.substr(0, eq)] = kv.substr(eq + 1);
  }
  all["PORT"] = std::to_string(port);
  // A fresh database per start and none left in the tests' folders; `env` may name a file.
  all["DB"] = ":memory:";
  for (const auto& [k, v] : env) all[k] = v;
  std::vector<std::string> envStrings;
  for (const auto& [k, v] : all) envStrings.push_back(k + "=" + v);
  std::vector<char*> envp;
  // These pointers lead into envStrings, so it must be complete by now: growing it could move the
  // strings.
  for (auto& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);

  std::string node = FindNode();
  std::string script = kServerDir + "/server.js";
  std::vector<char*> argv = {node.data(), script.data(), nullptr};
  int rc = posix_spawn(&pid, node.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The child has its own copies. If out[1] stayed open here, the reader would never see the end
  // of the pipe and the join in Kill would hang.
  close(in[0]);
  close(out[1]);
  if (rc != 0) {
    close(in[1]);
    close(out[0]);
    // After a failed spawn the value of pid is unspecified, and Kill signals any positive one.
    pid = -1;
    if (error) *error = std::string("posix_spawn failed: ") + std::strerror(rc);
    return false;
  }
  stdinFd = in[1];
  // The thread owns this descriptor; ReadLoop closes it.
  reader = std::thread([this, fd = out[0]] { ReadLoop(fd); });

  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (std::chrono::steady_clock::now() < deadline) {
    if (!LinesOfType("listening").empty()) return true;
    int status = 0;
    // WNOHANG only asks whether the child has exited, and reaps it if so. Clearing pid first keeps
    // Kill from signalling a number the system may have reused, while Kill still closes stdin and
    // joins the reader.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      if (error) *error = "the server exited at start (port taken?)";
      Kill();
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (error) *error = "the server did not report listening within 15 s";
  Kill();
  return false;
}

// May be called repeatedly, as each step checks its own state. waitpid reaps the child so that no
// zombie process remains.
void TelemetryServerProcess::Kill() {
  if (pid > 0) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
  }
  if (stdinFd >= 0) {
    close(stdinFd);
    stdinFd = -1;
  }
  if (reader.joinable()) reader.join();  // the pipe ends with the process
}

void TelemetryServerProcess::Command(const std::string& line) {
  if (stdinFd < 0) return;
  std::string text = line + "\n";
  ssize_t ignored = write(stdinFd, text.data(), text.size());
  (void)ignored;
}

namespace {

// The record's type without parsing the line: the server writes `{"time":N,"type":"...",...}`.
std::string TypeOf(const std::string& line) {
  // Needs compact JSON, with no space after the colon. In `{"time":5,"type":"pong"}` the key is
  // found at 10, the value starts at 18 and its closing quote is at 22, giving "pong".
  static const std::string kKey = "\"type\":\"";
  const size_t at = line.find(kKey);
  if (at == std::string::npos) return {};
  const size_t start = at + kKey.size();
  const size_t end = line.find('"', start);
  return end == std::string::npos ? std::string() : line.substr(start, end - start);
}

}  // namespace

// Lines are only counted here and parsed when a caller asks for them, so that a server busy
// logging thousands of lines a second is not slowed by its reader.
void TelemetryServerProcess::ReadLoop(int fd) {
  // Holds the unfinished tail between reads: after `{"a":1}\n{"b` the first line is stored and
  // `{"b` waits for the rest.
  std::string pending;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    ssize_t n = read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    pending.append(buffer.data(), static_cast<size_t>(n));
    size_t from = 0, nl;
    // Taken only after read returns, so a reader waiting for output doesn't block the queries.
    std::lock_guard<std::mutex> lock(mutex);
    while ((nl = pending.find('\n', from)) != std::string::npos) {
      std::string line = pending.substr(from, nl - from);
      from = nl + 1;
      // Plain text on stdout is dropped, neither stored nor counted.
      if (line.empty() || line.front() != '{') continue;
      ++counts[TypeOf(line)];
      raw.push_back(std::move(line));
    }
    pending.erase(0, from);
    timespec cpu{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
    readerCpuNanos = static_cast<int64_t>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec;
  }
  close(fd);
}

void TelemetryServerProcess::ParsePending() const {
  for (; parsedUpTo < raw.size(); ++parsedUpTo) {
    // With exceptions off, a malformed line yields a discarded value. It is passed over for good
    // but remains in `counts`, so CountOfType can exceed the size of LinesOfType.
    auto json = nlohmann::json::parse(raw[parsedUpTo], nullptr, false);
    if (!json.is_discarded()) lines.push_back(std::move(json));
  }
}

std::vector<nlohmann::json> TelemetryServerProcess::Lines() const {
  std::lock_guard<std::mutex> lock(mutex);
  ParsePending();
  return lines;
}

std::vector<nlohmann::json> TelemetryServerProcess::LinesOfType(const std::string& type) const {
  std::lock_guard<std::mutex> lock(mutex);
  ParsePending();
  std::vector<nlohmann::json> out;
  for (const auto& l : lines) {
    if (l.value("type", "") == type) out.push_back(l);
  }
  return out;
}

std::vector<nlohmann::json> TelemetryServerProcess::EventData(const std::string& event) const {
  std::vector<nlohmann::json> out;
  for (const auto& l : LinesOfType("event")) {
    if (l.value("event", "") != event) continue;
    const auto& args = l["args"];
    // An event without a first argument adds a null, which keeps one entry per event.
    out.push_back(args.is_array() && !args.empty() ? args[0] : nlohmann::json());
  }
  return out;
}

std::vector<std::string> TelemetryServerProcess::EventNames() const {
  std::vector<std::string> out;
  for (const auto& l : LinesOfType("event")) out.push_back(l.value("event", ""));
  return out;
}

size_t TelemetryServerProcess::CountOfType(const std::string& type) const {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = counts.find(type);
  return it == counts.end() ? 0 : it->second;
}

std::string TelemetryServerProcess::Url() const {
  return "http://127.0.0.1:" + std::to_string(port) + "/publish/";
}
