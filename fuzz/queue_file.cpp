// The important-message file, both formats, as a damaged or hostile disk may hold it.
#include <vector>

#include "fuzz/FuzzInput.h"
#include "game/net/ImportantMessageLog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    auto contents = DADav::ImportantMessageLog::Parse(std::vector<uint8_t>(data, data + size));
    // What was read must encode and read back the same.
    auto again =
        DADav::ImportantMessageLog::Parse(DADav::ImportantMessageLog::Encode(contents.pending));
    if (again.pending.size() != contents.pending.size()) __builtin_trap();
  } catch (const std::runtime_error&) {
  }
  return 0;
}
