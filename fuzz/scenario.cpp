// Scenario scripts as a user may write them.
#include "app/driver/ScenarioScript.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static_cast<void>(horde::driver::ParseScenario(AsText(data, size)));
  return 0;
}
