#pragma once
// Reading a stored list of a fixed length ("Currency", "LevelUpgrade", "LockUpgradeStatus")
// without losing what can be kept: a damaged store must never end the game nor cost the
// player the parts of a list that are still readable.
#include <array>
#include <cstddef>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/JsonText.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/JsonHelper.h"

class SavedList {
 public:
  SavedList() = delete;

  // Reads the list stored under key into out, element by element. An element that is missing
  // (a shorter list), not a T, or refused by valid keeps the value out already holds at that
  // index (the caller's default); elements past N are dropped. Text that is not a wrapper
  // object keeps every default.
  // Returns true when the stored text was exactly N valid elements. Otherwise the repair is
  // logged as a warning with the stored text, and the caller writes the repaired list back.
  template <class T, size_t N, class Valid>
  static bool ReadFixed(const char* key, std::array<T, N>& out, Valid valid) {
    const std::string text = engine::PlayerPrefs::GetString(key, "");
    const bool intKind =
        engine::PlayerPrefs::HasKey(key) && engine::PlayerPrefs::GetString(key, "\x01") == "\x01";
    const JsonHelper::Parsed<T> parsed = JsonHelper::Read<T>(text);
    size_t kept = 0;
    bool clean = parsed.wellFormed && parsed.items.size() == N;
    for (size_t i = 0; i < parsed.items.size(); ++i) {
      const auto& item = parsed.items[i];
      if (i < N && item && valid(*item)) {
        out[i] = *item;
        ++kept;
      } else {
        clean = false;
      }
    }
    if (!clean) {
      std::string reason =
          intKind              ? std::string("an integer, not a list")
          : !parsed.wellFormed ? parsed.error
          : parsed.items.size() != N
              ? std::to_string(parsed.items.size()) + " elements instead of " + std::to_string(N)
              : (parsed.error.empty() ? "an element out of range" : parsed.error);
      engine::Debug::LogWarning(
          std::string("Stored \"") + key + "\" is damaged (" + reason + "): kept " +
          std::to_string(kept) + " of " + std::to_string(N) +
          " values, the rest start from their defaults. It held: " + engine::JsonText::Quote(text));
    }
    return clean;
  }
};
