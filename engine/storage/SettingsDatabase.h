#pragma once
// The SQLite file behind PlayerPrefs: one table of key -> integer or text. The connection
// holds an exclusive lock for as long as it is open, so the in-memory copy in front of it is
// never stale. Every call returns an empty string on success, else the reason it failed.
#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/storage/PrefValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsDatabase {
 public:
  // Why Open failed; decides whether the file is set aside (only when Damaged).
  enum class Failure { None, Damaged, Locked, Unwritable, NewerFormat, Other };
  struct OpenResult {
    Failure failure = Failure::None;
    std::string reason;
  };

  // The table layout this build writes; a file with a higher number came from a newer build.
  static constexpr int kFormatVersion = 1;

  SettingsDatabase() = default;
  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // Opens or creates `file`, checks it and fills `values` with every stored setting (rows
  // that are neither integer nor text are skipped and counted in `skippedRows`).
  OpenResult Open(const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
                  std::unordered_map<std::string, PrefValue>& values, int& skippedRows);
  void Close();
  bool IsOpen() const { return db != nullptr; }

  // Outside a savepoint each write is its own durable transaction.
  std::string Upsert(std::string_view key, const PrefValue& value);
  std::string Delete(std::string_view key);
  std::string DeleteAll();
  // Folds the write-ahead log into the file and truncates it (frees its space).
  std::string Checkpoint();

  // Nested transactions: the outermost Release commits, Rollback undoes back to the matching
  // Begin and ends that savepoint.
  std::string BeginSavepoint();
  std::string ReleaseSavepoint();
  std::string RollbackSavepoint();
  // Ends whatever transaction is open, discarding it (after a failed write in a batch).
  void RollbackAll();

  // Renames a damaged `file` (and its -wal / -shm / -journal companions) to
  // "<file>.damaged-<UTC time>[-N]" so a fresh store can start while the old one stays
  // recoverable. Returns the new name, or an empty path with `error` set.
  static std::filesystem::path SetAside(const std::filesystem::path& file, std::error_code& error);

 private:
  std::string Exec(const char* sql);
  std::string Step(sqlite3_stmt* statement);
  OpenResult Fail(int code, std::string reason);

  sqlite3* db = nullptr;
  sqlite3_stmt* upsertStatement = nullptr;
  sqlite3_stmt* deleteStatement = nullptr;
  sqlite3_stmt* deleteAllStatement = nullptr;
};

}  // namespace engine
