#pragma once
// The game's persistent settings: string keys, each holding an int or a string, stored in
// "settings.db" (SQLite) in the data folder, with an in-memory copy that serves every read.
// Main thread only. Until Open succeeds (or after Close) the store lives in memory, so the game
// can always go on with its defaults; failures are logged, never thrown.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "engine/storage/PrefValue.h"

namespace engine {

class PlayerPrefs {
 public:
  static constexpr const char* kFileName = "settings.db";
  static constexpr std::chrono::milliseconds kDefaultBusyTimeout{2000};

  // Opens or creates dataDir/settings.db (creating dataDir), replacing what memory held with
  // the stored settings. Returns true when writes now reach the disk. A damaged file is renamed
  // to "settings.db.damaged-<UTC time>" and a fresh store is started in its place; any other
  // failure (unwritable folder, locked by another process, newer format) leaves the file alone
  // and the store in memory. Either way one error line names the file and the reason.
  static bool Open(const std::filesystem::path& dataDir,
                   std::chrono::milliseconds busyTimeout = kDefaultBusyTimeout);
  // Closes the file (an open Batch is rolled back). What memory holds stays readable, and later
  // writes stay in memory only.
  static void Close();
  // True while writes reach settings.db.
  static bool IsOpen();
  // The file Open last tried, empty before the first Open.
  static std::filesystem::path FilePath();

  static bool HasKey(std::string_view key);
  // The default is returned when the key is missing or holds the other kind.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");

  // Setting one kind replaces a value of the other kind. Each returns true when the change is
  // committed to disk (synced) before returning; inside a Batch, when it is staged in the
  // batch's transaction (Commit tells whether it landed). False means memory only: no open
  // database, or the write failed, which is logged.
  static bool SetInt(std::string_view key, int value);
  static bool SetString(std::string_view key, std::string_view value);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();

  // Every visible setting (a Batch's uncommitted writes included), by key.
  static std::map<std::string, PrefValue> All();

  // Groups writes that must land together: none of them reaches the disk until Commit, and
  // all of them are undone, in memory and on disk, when the Batch is destroyed uncommitted.
  // Reads see the batch's writes at once. Batches nest (an inner one lands with the outer) and
  // must end in reverse order of creation.
  class Batch {
   public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // True when every write of the batch is committed to disk (for an inner batch: staged in
    // the outer transaction). False when kept in memory only, or when the transaction failed:
    // then none of its writes reached the disk, and the failure is logged.
    bool Commit();

   private:
    uint64_t id;
    bool ended = false;
  };
};

}  // namespace engine
