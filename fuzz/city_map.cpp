// City map files (Tiled JSON) as a modder's editor may leave them.
#include "content/citymap/CityMapLoader.h"
#include "engine/core/Debug.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Debug::SetPrintLevel(static_cast<engine::LogType>(99));
    return true;
  }();
  static_cast<void>(quiet);
  static_cast<void>(CityMapLoader::Parse(AsText(data, size), "fuzz.tmj"));
  return 0;
}
