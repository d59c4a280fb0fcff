// The data-table file: the reader, then the table rules.
#include "engine/core/Debug.h"
#include "fuzz/FuzzInput.h"
#include "game/data/SerializableSetReader.h"
#include "game/data/TableRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The static initialiser runs once per process, on the first input.
  static const bool quiet = [] {
    engine::Debug::SetPrintLevel(static_cast<engine::LogType>(99));
    return true;
  }();
  static_cast<void>(quiet);
  // A fresh set for each input keeps rows from carrying over; the rules see only what the reader
  // accepted.
  SerializableSet set;
  if (SerializableSetReader::ReadText(AsText(data, size), "fuzz", set))
    static_cast<void>(TableRules::FirstViolation(set));
  return 0;
}
