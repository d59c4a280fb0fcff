/*
 * Sends each command down one stream and, when there is a reply stream, blocks until a line comes
 * back.
 */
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

PerfGate::PerfGate() : control_(Open("HORDE_PERF_CTL", "w")) {
  if (control_) ack_.reset(Open("HORDE_PERF_ACK", "r"));
}

void PerfGate::Say(const char* command) {
  if (!control_) return;
  std::fputs(command, control_.get());
  // Without the flush the command could stay in stdio's buffer while fgets below waits for its
  // answer.
  std::fflush(control_.get());
  char line[16];
  // perf went away: stop waiting for it.
  if (ack_ && !std::fgets(line, sizeof(line), ack_.get())) ack_.reset();
}

}  // namespace bench
