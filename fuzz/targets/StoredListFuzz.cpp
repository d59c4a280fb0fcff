// A start of the game on stored settings from outside: the input holds the stored values of
// the lists and of the selected skin, separated by the byte 0x1e, in the order of kKeys; a
// value that is a decimal number is stored as an integer, any other as text, and an empty one
// is left out. The start must repair what it cannot use, and a second start on what the first
// one left must find nothing more to change.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefValue.h"
#include "fuzz/FuzzCheck.h"
#include "game/data/ResourceHandler.h"
#include "game/progress/ProgressManagers.h"

namespace {

const char* const kKeys[] = {"Currency",    "LevelUpgrade", "LockUpgradeStatus",
                             "MissionList", "SkinList",     "SelectedImageId"};

bool IsDecimal(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

void StartGame() {
  engine::Runtime::Get().Reset();
  engine::SceneManager::CreateActiveScene("Boot");
  engine::Random::InitState(7);
  CreateProgressManagers();
  engine::Runtime::Get().Step();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Debug::SetSink([](engine::LogType, const std::string&) {});
  engine::PlayerPrefs::Close();  // memory only
  // Few levels and skins: the lists are what is fuzzed, and every start rewrites them.
  ResourceHandler::SetDataPath(HORDE_SOURCE_DIR "/fuzz/data/small_tables.json");
  // Art plays no part in the stored lists; reading its catalogue every start halves the speed.
  ResourceHandler::SetArtPath(HORDE_SOURCE_DIR "/no-art-for-fuzzing.json");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  engine::PlayerPrefs::DeleteAll();
  size_t start = 0;
  for (const char* key : kKeys) {
    if (start > input.size()) break;
    size_t end = input.find('\x1e', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view value = input.substr(start, end - start);
    start = end + 1;
    if (value.empty()) continue;
    if (IsDecimal(value)) {
      (void)engine::PlayerPrefs::SetInt(key, std::stoi(std::string(value)));
    } else {
      (void)engine::PlayerPrefs::SetString(key, value);
    }
  }

  StartGame();
  const std::map<std::string, engine::PrefValue> repaired = engine::PlayerPrefs::All();
  StartGame();
  FUZZ_CHECK(engine::PlayerPrefs::All() == repaired);
  engine::Runtime::Get().Reset();
  return 0;
}
