// Two costs of the server link:
//  - client messages per second to the reference Socket.IO server on loopback: the median of
//    7 runs of 10 000 level logs, each run timed from the first send until the server has
//    logged the last one (needs node and tools/telemetry-server/node_modules), side by side
//    with the official JavaScript client (socket.io-client) sending the same message to the
//    same server, runs alternating after a warm-up run of each; neither waits for
//    acknowledgements (level logs are ordinary messages). The server runs on cores of its
//    own (HORDE_BENCH_SERVER_CPUS), both clients on the bench's. Each client's CPU time per
//    message is printed too: it is what the client costs whatever the server manages;
//  - queueing one important message while offline with N messages already in the file, for
//    N = 100, 1 000 and 10 000. Queueing appends one record to the file (the sync follows at
//    the next frame, once for all of its records), so the cost must not grow with N.
// The queue file lives in a fresh folder under $HORDE_BENCH_DIR (default: the temp folder),
// which should be on the disk the game uses for the figures to mean anything.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/core/Runtime.h"
#include "game/net/CSAdLog.h"
#include "game/net/LogManager.h"
#include "game/net/NetManager.h"
#include "tests/support/TelemetryServerProcess.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;
using DADav::NetManager;

constexpr int kMessagesPerRun = 10000;
constexpr int kRuns = 7;

// Lines of the summary printed after the table (the last figure of each benchmark wins).
std::map<std::string, std::string>& Summary() {
  static std::map<std::string, std::string> lines;
  return lines;
}

std::string Format(const char* format, double a, double b = 0, double c = 0) {
  char text[256];
  std::snprintf(text, sizeof(text), format, a, b, c);
  return text;
}

fs::path MakeDataDir() {
  const char* root = getenv("HORDE_BENCH_DIR");
  std::string pattern =
      ((root ? fs::path(root) : fs::temp_directory_path()) / "horde-net-bench-XXXXXX");
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!done()) {
    if (Clock::now() > deadline) return false;
    engine::MainThread::Drain();
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

// Target lines printed at the end, after the summary.
std::vector<std::string>& Targets() {
  static std::vector<std::string> lines;
  return lines;
}
void Target(const char* name, double value, const char* unit, const char* op, double goal) {
  const bool pass = op[0] == '<' ? value <= goal : value >= goal;
  char line[256];
  std::snprintf(line, sizeof(line), "target %s %.3f %s goal %s %.3f %s", name, value, unit, op,
                goal, pass ? "pass" : "fail");
  Targets().push_back(line);
}

// The official JavaScript client (tools/telemetry-server/bench/throughput-client.js), connected
// to the same server with the game's handshake query, sending the game's own message. It runs
// on the bench's cores, as our client does.
class ReferenceClient {
 public:
  ReferenceClient(const std::string& url, const std::string& event, const std::string& payload,
                  const std::string& query) {
    std::string script =
        std::string(HORDE_SOURCE_DIR) + "/tools/telemetry-server/bench/throughput-client.js";
    std::vector<std::string> args = {"node", script, url, event, payload, query};
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return;
    if (pipe2(out, O_CLOEXEC) != 0) {
      close(in[0]);
      close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawnp(&pid_, "node", &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(in[0]);
    close(out[1]);
    toChild_ = in[1];
    fromChild_ = out[0];
  }
  ~ReferenceClient() {
    if (toChild_ >= 0) close(toChild_);  // the client leaves at the end of its input
    if (fromChild_ >= 0) close(fromChild_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  bool Started() const { return pid_ > 0; }
  void Go(int count) { Say("go " + std::to_string(count) + "\n"); }
  // CPU time the client process has used so far; negative when it does not answer.
  double CpuSeconds() {
    Say("cpu\n");
    std::string line;
    char c;
    pollfd p{fromChild_, POLLIN, 0};
    while (poll(&p, 1, 5000) == 1 && read(fromChild_, &c, 1) == 1) {
      if (c == '\n') break;
      line += c;
    }
    return line.rfind("cpu ", 0) == 0 ? std::atof(line.c_str() + 4) * 1e-6 : -1.0;
  }

 private:
  void Say(const std::string& text) {
    if (write(toChild_, text.data(), text.size()) < 0) return;
  }
  pid_t pid_ = -1;
  int toChild_ = -1, fromChild_ = -1;
};

// The server gets cores of its own (HORDE_BENCH_SERVER_CPUS, default "7"; "" keeps the bench's
// own), so that it caps neither client; both clients run on the bench's cores (taskset).
std::vector<int> ServerCpus() {
  const char* text = getenv("HORDE_BENCH_SERVER_CPUS");
  std::vector<int> cpus;
  std::string list = text ? text : "7";
  for (size_t at = 0; at < list.size();) {
    const size_t comma = std::min(list.find(',', at), list.size());
    if (comma > at) cpus.push_back(std::atoi(list.substr(at, comma - at).c_str()));
    at = comma + 1;
  }
  return cpus;
}

std::string CpuText(const cpu_set_t& set) {
  std::string text;
  for (int c = 0; c < CPU_SETSIZE; ++c)
    if (CPU_ISSET(c, &set)) text += (text.empty() ? "" : ",") + std::to_string(c);
  return text;
}

// Starts the server with the calling thread moved to `cpus` for the spawn (the child and the
// helper's reader thread inherit them), then moves it back.
bool StartServerOn(TelemetryServerProcess& server, const std::vector<int>& cpus, std::string* error,
                   std::string* where) {
  cpu_set_t own;
  CPU_ZERO(&own);
  sched_getaffinity(0, sizeof(own), &own);
  cpu_set_t serverSet = own;
  if (!cpus.empty()) {
    CPU_ZERO(&serverSet);
    for (int c : cpus) CPU_SET(c, &serverSet);
    if (sched_setaffinity(0, sizeof(serverSet), &serverSet) != 0) serverSet = own;
  }
  const bool started = server.Start(error);
  sched_setaffinity(0, sizeof(own), &own);
  *where = "server on cores " + CpuText(serverSet) + ", both clients on cores " + CpuText(own);
  return started;
}

// User and system CPU time of a process so far (0 when it cannot be read).
double ProcessCpuSeconds(pid_t pid) {
  std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
  if (!file) return 0;
  char text[1024] = {};
  const size_t n = std::fread(text, 1, sizeof(text) - 1, file);
  std::fclose(file);
  // The fields after the command name (in parentheses, which may hold spaces): utime and
  // stime are the 12th and 13th of them.
  const char* at = std::strrchr(text, ')');
  if (!at || n == 0) return 0;
  unsigned long utime = 0, stime = 0;
  if (std::sscanf(at + 2, "%*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %lu %lu", &utime, &stime) !=
      2)
    return 0;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

void BM_MessagesPerSecond(benchmark::State& state) {
  const std::string why = TelemetryServerProcess::SkipReason();
  if (!why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  fs::path dir = MakeDataDir();
  engine::Application::persistentDataPath = dir.string();
  TelemetryServerProcess server(TelemetryServerProcess::FreePort());
  std::string error, where;
  if (!StartServerOn(server, ServerCpus(), &error, &where)) {
    state.SkipWithError(error.c_str());
    return;
  }
  NetManager& net = NetManager::Instance();
  net.Start(server.Url());
  if (!PumpUntil([&] { return net.IsOnline(); }, 10s)) {
    state.SkipWithError("the link did not come online");
    return;
  }
  // One message first: the reference client sends exactly what the server received from it.
  const size_t first = server.CountOfType("event");
  DADav::LogManager::LogLevel(0, LevelDifficulty::Normal, 60, PassLevelStatus::Pass, "bench");
  if (!PumpUntil([&] { return server.CountOfType("event") > first; }, 10s)) {
    state.SkipWithError("the server did not receive the first message");
    return;
  }
  const std::string event = server.EventNames().back();
  const std::string payload = server.EventData(event).back().dump();
  const std::string query =
      server.LinesOfType("connect").back().value("query", nlohmann::json::object()).dump();
  const size_t connects = server.CountOfType("connect");
  ReferenceClient reference(server.Url(), event, payload, query);
  const bool haveReference =
      reference.Started() &&
      PumpUntil([&] { return server.CountOfType("connect") > connects; }, 20s);

  // Runs alternate between the two clients, so a change in the machine's load hits both; a
  // first run of each warms up all three programs and is not counted. Besides the rate at the
  // server, each client's CPU time per message: ours is the bench process's (the main and
  // socket threads; the server-line reader's share taken out), theirs the node process's.
  struct Run {
    double rate = -1, cpuPerMessage = -1, serverBusy = -1;
  };
  auto timeRun = [&](const std::function<void()>& send, const std::function<double()>& cpu) {
    const size_t before = server.CountOfType("event");
    const double cpuBefore = cpu(), serverBefore = ProcessCpuSeconds(server.Pid());
    const auto start = Clock::now();
    send();
    const bool all =
        PumpUntil([&] { return server.CountOfType("event") >= before + kMessagesPerRun; }, 60s);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Run run;
    if (!all) return run;
    run.rate = kMessagesPerRun / seconds;
    run.cpuPerMessage = (cpu() - cpuBefore) / kMessagesPerRun;
    run.serverBusy = (ProcessCpuSeconds(server.Pid()) - serverBefore) / seconds;
    return run;
  };
  auto sendOurs = [] {
    for (int i = 0; i < kMessagesPerRun; ++i)
      DADav::LogManager::LogLevel(i, LevelDifficulty::Normal, 60, PassLevelStatus::Pass, "bench");
  };
  auto ourCpu = [&] {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double total =
        static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
        static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    return total - server.ReaderCpuSeconds();
  };
  auto sendTheirs = [&] { reference.Go(kMessagesPerRun); };
  auto theirCpu = [&] { return reference.CpuSeconds(); };
  std::vector<double> rates, referenceRates, cpus, referenceCpus, busy, referenceBusy;
  for (auto _ : state) {
    if (timeRun(sendOurs, ourCpu).rate < 0 ||
        (haveReference && timeRun(sendTheirs, theirCpu).rate < 0)) {
      state.SkipWithError("the server did not receive every message of the warm-up");
      break;
    }
    for (int run = 0; run < kRuns; ++run) {
      const Run ours = timeRun(sendOurs, ourCpu);
      if (ours.rate < 0) {
        state.SkipWithError("the server did not receive every message");
        break;
      }
      rates.push_back(ours.rate);
      cpus.push_back(ours.cpuPerMessage);
      busy.push_back(ours.serverBusy);
      if (!haveReference) continue;
      const Run theirs = timeRun(sendTheirs, theirCpu);
      if (theirs.rate > 0) {
        referenceRates.push_back(theirs.rate);
        referenceCpus.push_back(theirs.cpuPerMessage);
        referenceBusy.push_back(theirs.serverBusy);
      }
    }
  }
  if (rates.size() == kRuns) {
    std::sort(rates.begin(), rates.end());
    state.counters["msgs_per_s_median"] = rates[kRuns / 2];
    state.counters["msgs_per_s_min"] = rates.front();
    state.counters["msgs_per_s_max"] = rates.back();
    Summary()["0 throughput"] = Format(
        "client messages per second to a loopback Socket.IO server (median of %.0f runs "
        "of %.0f, no acknowledgements): %.0f",
        kRuns, kMessagesPerRun, rates[kRuns / 2]);
    Summary()["0 throughput where"] = where;
    Summary()["0 throughput zcpu"] = Format(
        "client CPU per message: ours %.2f us (main and socket threads)", Median(cpus) * 1e6);
    if (referenceRates.size() == kRuns) {
      const double theirs = Median(referenceRates), ratio = rates[kRuns / 2] / theirs;
      state.counters["reference_msgs_per_s_median"] = theirs;
      Summary()["0 throughput reference"] = Format(
          "the official JavaScript client (socket.io-client) to the same server: %.0f; "
          "ratio %.2f",
          theirs, ratio);
      Summary()["0 throughput zcpu reference"] = Format(
          "client CPU per message: the official JavaScript client %.2f us (whole process); "
          "theirs / ours %.2f",
          Median(referenceCpus) * 1e6, Median(referenceCpus) / Median(cpus));
      // Near one core: the server, not the client, set the pace of that client's runs.
      Summary()["0 throughput zserver"] = Format(
          "the server's CPU time per second of run (its core's share): %.2f during ours, "
          "%.2f during the JavaScript client's",
          Median(busy), Median(referenceBusy));
      Target("telemetry_throughput_vs_js_client", ratio, "x", ">=", 1.0);
      Target("telemetry_throughput_vs_js_client_stretch", ratio, "x", ">=", 2.0);
    } else {
      Summary()["0 throughput reference"] =
          "the official JavaScript client did not run (npm ci in tools/telemetry-server)";
    }
  }
  NetManager::Destroy();
  std::error_code ignored;
  fs::remove_all(dir, ignored);
}
BENCHMARK(BM_MessagesPerSecond)->Iterations(1)->Unit(benchmark::kSecond);

DADav::CSAdLog AdLog(int i) {
  DADav::CSAdLog log;
  log.sessionId = "3f2b8c1e-0d4a-4c6b-9e1f-2a7d5c8b9e0" + std::to_string(i % 10);
  log.type = "RewardedVideo";
  log.adId = "DefaultRewardedVideo";
  log.adSource = R"({"placementId":"DefaultRewardedVideo"})";
  log.adName = "StandIn";
  log.adWhere = "doubleBrain";
  log.level = i % 20;
  return log;
}

std::map<size_t, double>& QueueMedians() {
  static std::map<size_t, double> medians;
  return medians;
}

void QueueTargets() {
  auto& m = QueueMedians();
  if (!m.count(10000)) return;
  Target("queue_important_message_10000_queued", m[10000], "us", "<=", 1000.0);
  if (m.count(100))
    Target("queue_important_message_cost_10000_vs_100_queued", m[10000] / m[100], "x", "<=", 2.0);
}

// One important message queued offline with state.range(0) already in the file. Queueing
// writes the record; the disk sync follows at the next frame, once for all of the frame's
// records (measured apart below).
void BM_QueueImportantMessage(benchmark::State& state) {
  const auto queued = static_cast<size_t>(state.range(0));
  fs::path dir = MakeDataDir();
  engine::Application::persistentDataPath = dir.string();
  NetManager::Destroy();
  {
    NetManager& net = NetManager::Instance();  // no link: offline
    for (size_t i = 0; i < queued; ++i)
      net.queueImportantMessage.push_back(AdLog(static_cast<int>(i)).Clone());
    net.WriteToFile();
  }
  NetManager::Destroy();
  NetManager& net = NetManager::Instance();  // a new run: the first send loads the file
  AdLog(0).Send(true);
  net.queueImportantMessage.pop_back();

  std::vector<double> micros, syncs;
  const DADav::CSAdLog message = AdLog(1);
  for (auto _ : state) {
    const auto start = Clock::now();
    message.Send(true);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    const auto syncStart = Clock::now();
    engine::MainThread::Drain();  // the frame's sync
    syncs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - syncStart).count());
    state.SetIterationTime(us / 1e6);
    micros.push_back(us);
    net.queueImportantMessage.pop_back();  // keep the queue at its size (the file has one more)
  }
  std::sort(micros.begin(), micros.end());
  const double median = micros[micros.size() / 2];
  state.counters["median_us"] = median;
  state.counters["us_per_queued_msg"] = median / static_cast<double>(queued + 1);
  std::error_code ec;
  state.counters["file_kB"] =
      static_cast<double>(fs::file_size(NetManager::QueueFilePath(), ec)) / 1024.0;
  QueueMedians()[queued] = median;  // the last (measured) run of each size stays
  std::sort(syncs.begin(), syncs.end());
  state.counters["frame_sync_median_us"] = syncs[syncs.size() / 2];
  Summary()["1 queue sync"] =
      Format("the disk sync after a frame's queued messages (one for all of them): %8.0f us median",
             syncs[syncs.size() / 2]);
  Summary()["1 queue " + std::to_string(100000 + queued)] = Format(
      "queueing one important message with %6.0f in the file: %8.0f us (%.2f us per queued "
      "message)",
      static_cast<double>(queued), median, median / static_cast<double>(queued + 1));
  NetManager::Destroy();
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_QueueImportantMessage)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  engine::Debug::SetPrintLevel(engine::LogType::Error);  // three log lines per message
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [key, line] : Summary()) std::printf("%s\n", line.c_str());
  QueueTargets();
  for (const std::string& line : Targets()) std::printf("%s\n", line.c_str());
  return 0;
}
