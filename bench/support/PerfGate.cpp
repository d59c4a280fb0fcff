#include "bench/support/PerfGate.h"

#include <cstdlib>

namespace bench {

namespace {
std::FILE* Open(const char* variable, const char* mode) {
  const char* path = std::getenv(variable);
  if (!path) return nullptr;
  std::FILE* f = std::fopen(path, mode);
  if (!f) std::fprintf(stderr, "%s: cannot open %s\n", variable, path);
  return f;
}
}  // namespace

PerfGate::PerfGate() {
  control_ = Open("HORDE_PERF_CTL", "w");
  if (control_) ack_ = Open("HORDE_PERF_ACK", "r");
}

PerfGate::~PerfGate() {
  if (ack_) std::fclose(ack_);
  if (control_) std::fclose(control_);
}

void PerfGate::Say(const char* command) {
  if (!control_) return;
  std::fputs(command, control_);
  std::fflush(control_);
  if (!ack_) return;
  char line[16];
  if (!std::fgets(line, sizeof(line), ack_)) {
    // perf went away: stop waiting for it.
    std::fclose(ack_);
    ack_ = nullptr;
  }
}

}  // namespace bench
