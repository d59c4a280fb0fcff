// A city map file as the game loads it: it loads whole or is refused with one message naming
// the file.
#include <cstddef>
#include <cstdint>
#include <string>

#include "content/citymap/CityMapLoader.h"
#include "fuzz/FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const CityMapLoadResult result = CityMapLoader::Parse(text, "fuzz.tmj");
  FUZZ_CHECK(result.map.has_value() != !result.error.empty());
  if (!result.map) FUZZ_CHECK(result.error.find("fuzz.tmj") != std::string::npos);
  return 0;
}
