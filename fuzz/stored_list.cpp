// The stored lists (Currency, LevelUpgrade, LockUpgradeStatus, MissionList, SkinList) as the
// tolerant reader sees whatever the settings file holds.
#include "fuzz/FuzzInput.h"
#include "game/progress/JsonHelper.h"
#include "game/progress/LevelObject.h"
#include "game/progress/SkinStatus.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text = AsText(data, size);
  static_cast<void>(JsonHelper::Read<int32_t>(text));
  static_cast<void>(JsonHelper::Read<int16_t>(text));
  static_cast<void>(JsonHelper::Read<bool>(text));
  static_cast<void>(JsonHelper::Read<LevelObject>(text));
  static_cast<void>(JsonHelper::Read<SkinStatus>(text));
  return 0;
}
