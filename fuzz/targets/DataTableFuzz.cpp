// The data-table file as the game loads it at start: it loads whole or is refused with a
// message, and a refused file leaves every table empty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/Deserializer.h"
#include "game/data/SerializableSet.h"
#include "game/data/SkinListSheet.h"
#include "game/data/StatUpgradeSheet.h"

namespace {
int errorLines = 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](engine::LogType type, const std::string&) {
    if (type == engine::LogType::Error) ++errorLines;
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Deserializer::Clear();
  errorLines = 0;
  SerializableSet set;
  if (!Deserializer::LoadFromText(text, "fuzz.json", set)) {
    FUZZ_CHECK(errorLines > 0);
  }
  Deserializer::Clear();
  return 0;
}
