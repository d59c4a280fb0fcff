#pragma once
// Lets `perf record` see only what a benchmark measures, not its set-up, warm-up or bookkeeping.
// Run it as
//   mkfifo ctl ack
//   HORDE_PERF_CTL=ctl HORDE_PERF_ACK=ack perf record --delay=-1 --control=fifo:ctl,ack ...
// and the gate sends "enable" and "disable" around what it guards, each time waiting for perf's
// acknowledgement (perf reads its fifo when it gets round to it: without the wait, samples of
// whatever runs next slip in). Without HORDE_PERF_CTL the gate does nothing.
#include <cstdio>
#include <memory>

namespace bench {

class PerfGate {
 public:
  PerfGate();

  void Enable() { Say("enable\n"); }
  void Disable() { Say("disable\n"); }

 private:
  struct Close {
    void operator()(std::FILE* f) const { std::fclose(f); }
  };
  using File = std::unique_ptr<std::FILE, Close>;

  void Say(const char* command);
  File control_;
  File ack_;
};

}  // namespace bench
