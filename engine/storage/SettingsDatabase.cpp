/*
 * Loads the whole settings table into the caller's map once, then only writes, through three
 * prepared statements that live as long as the connection. Open works in a fixed order: settings
 * of the connection first, then checks that only read, then the journal mode and the table, then
 * the load. A step that fails leaves through Fail, which sorts the SQLite code into a kind of
 * failure and closes the connection. The write methods need an open connection and otherwise
 * answer with an error text. Savepoints are plain SQL on the same connection, so writes made
 * between begin and release belong to them.
 */
#include "engine/storage/SettingsDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <ctime>

namespace engine {
namespace {

// Extended codes carry detail above the low byte, so the mask brings them back to their primary
// code: SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY. I/O errors and a full disk
// fall to Other, so they do not count as damage.
SettingsDatabase::Failure Classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
      return SettingsDatabase::Failure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return SettingsDatabase::Failure::Locked;
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return SettingsDatabase::Failure::Unwritable;
    default:
      return SettingsDatabase::Failure::Other;
  }
}

// A null data pointer would bind SQL NULL instead of an empty text.
const char* TextOrEmpty(std::string_view text) { return text.data() ? text.data() : ""; }

// The text is fetched before its size because the fetch may convert the value to UTF-8, and the
// size must be that of the converted text. Using the size keeps embedded zero bytes; SQL NULL
// becomes an empty string.
std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Runs a query of one row and one column (a pragma or a count); `text` gets the value.
int QueryFirst(sqlite3* db, const char* sql, std::string& text) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
  if (rc != SQLITE_OK) return rc;
  rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW) {
    text = ColumnText(statement, 0);
    rc = SQLITE_OK;
  } else if (rc == SQLITE_DONE) {
    // A query without rows succeeds with an empty text, so a caller that compares against an
    // expected word sees a mismatch.
    text.clear();
    rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

// The value column has no declared type and so no affinity: the integer 5 and the text "5" stay
// different, which is how the load tells the two kinds apart.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value"  // an integer or a text; anything else is skipped on load, not a damaged file
    ") WITHOUT ROWID";

}  // namespace

SettingsDatabase::~SettingsDatabase() { Close(); }

// The reason comes in as a copy because the text of sqlite3_errmsg belongs to the connection,
// which is closed here before the result is returned.
SettingsDatabase::OpenResult SettingsDatabase::Fail(int code, std::string reason) {
  // One log line: SQLite's integrity report spans several.
  for (char& c : reason) {
    if (c == '\n') c = ' ';
  }
  OpenResult result{Classify(code), std::move(reason)};
  if (db) {
    // Leave a file we are giving up on exactly as we found it, WAL included.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  }
  Close();
  return result;
}

SettingsDatabase::OpenResult SettingsDatabase::Open(
    const std::filesystem::path& file, std::chrono::milliseconds busyTimeout,
    std::unordered_map<std::string, PrefValue>& values, int& skippedRows) {
  Close();
  values.clear();
  skippedRows = 0;

  int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite can hand back a connection even when opening fails; Fail closes it. Without a
  // connection only the code itself can be turned into text.
  if (rc != SQLITE_OK) return Fail(rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  sqlite3_extended_result_codes(db, 1);
  // SQLite falls back to read-only access when it may not write, and still reports success, so
  // this has to be asked for.
  if (sqlite3_db_readonly(db, "main") == 1) return Fail(SQLITE_READONLY, "the file is read-only");
  sqlite3_busy_timeout(db, static_cast<int>(busyTimeout.count()));

  // Exclusive before the first read: the lock, once taken, is kept until Close, and WAL then
  // needs no shared-memory file.
  rc = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));

  // Check before anything writes to the file, so a damaged one is set aside untouched.
  std::string text;
  // The argument stops the check at the first problem. A sound file, a newly created one included,
  // yields the single row "ok".
  rc = QueryFirst(db, "PRAGMA quick_check(1)", text);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
  if (text != "ok") return Fail(SQLITE_CORRUPT, "integrity check failed: " + text);

  rc = QueryFirst(db, "PRAGMA user_version", text);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
  int version = std::atoi(text.c_str());
  if (version > kFormatVersion) {
    // SQLITE_ERROR classifies as Other, so the kind is set afterwards; the connection is already
    // closed by then.
    OpenResult result =
        Fail(SQLITE_ERROR, "it was written by a newer version of the game (format " +
                               std::to_string(version) + ", this build reads " +
                               std::to_string(kFormatVersion) + ")");
    result.failure = Failure::NewerFormat;
    return result;
  }
  // Version 0 is what SQLite reports for a new file, but also for a database that never set one.
  // Only an empty schema is accepted as new: with one foreign table the count is "1" and the file
  // is refused.
  if (version == 0) {
    rc = QueryFirst(db, "SELECT count(*) FROM sqlite_schema", text);
    if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
    if (text != "0") {
      return Fail(SQLITE_CORRUPT, "it holds tables but no settings format version");
    }
  }

  // This must run outside a transaction. When the mode cannot be changed SQLite may answer with
  // the mode still in force instead of an error, hence the comparison.
  rc = QueryFirst(db, "PRAGMA journal_mode=WAL", text);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
  if (text != "wal") return Fail(SQLITE_ERROR, "cannot use a WAL journal (got '" + text + "')");
  // FULL: the WAL is synced at every commit, so a write survives power loss once it returns.
  rc = sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
  // The log is cut back to this size at each checkpoint, so it never keeps what a busy or
  // nearly full disk once made it grow to.
  rc = sqlite3_exec(db, "PRAGMA journal_size_limit=262144", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));

  // Taken even when the table exists, so that a lock held by another process fails Open and not a
  // later write.
  rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc, sqlite3_errmsg(db));
  // The table and its version number land in one transaction. Otherwise a crash between them would
  // leave a table with version 0, which the next Open would report as damaged.
  if (version == 0) {
    rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      rc = sqlite3_exec(db, ("PRAGMA user_version=" + std::to_string(kFormatVersion)).c_str(),
                        nullptr, nullptr, nullptr);
    }
  }
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    // Copied before the ROLLBACK, which replaces the connection's last error.
    std::string reason = sqlite3_errmsg(db);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    return Fail(rc, reason);
  }

  sqlite3_stmt* select = nullptr;
  rc = sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &select, nullptr);
  if (rc != SQLITE_OK) {
    // Someone else's table under our name.
    return Fail(SQLITE_CORRUPT, std::string("unexpected table layout: ") + sqlite3_errmsg(db));
  }
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    std::string key = ColumnText(select, 0);
    switch (sqlite3_column_type(select, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(select, 1);
        // SQLite integers have 64 bits: a stored 3000000000 is above INT_MAX (2147483647), so the
        // row is counted as skipped instead of being cut down to a wrong number. Its row stays in
        // the file.
        if (v < INT_MIN || v > INT_MAX) {
          ++skippedRows;
        } else {
          values[std::move(key)] = static_cast<int>(v);
        }
        break;
      }
      case SQLITE_TEXT:
        values[std::move(key)] = ColumnText(select, 1);
        break;
      default:
        ++skippedRows;
        break;
    }
  }
  sqlite3_finalize(select);
  // Any end but SQLITE_DONE means that reading broke off, so the partial map is emptied rather
  // than passed on as the full settings.
  if (rc != SQLITE_DONE) {
    values.clear();
    return Fail(rc, sqlite3_errmsg(db));
  }

  const struct {
    const char* sql;
    sqlite3_stmt** statement;
  } prepared[] = {
      {"INSERT INTO prefs (key, value) VALUES (?1, ?2)"
       " ON CONFLICT (key) DO UPDATE SET value = excluded.value",
       &upsertStatement},
      {"DELETE FROM prefs WHERE key = ?1", &deleteStatement},
      {"DELETE FROM prefs", &deleteAllStatement},
  };
  // Each statement goes straight into its member, so if a later one fails, Close, called by Fail,
  // still finalizes those already prepared.
  for (const auto& p : prepared) {
    rc = sqlite3_prepare_v3(db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.statement, nullptr);
    if (rc != SQLITE_OK) {
      values.clear();
      return Fail(rc, sqlite3_errmsg(db));
    }
  }
  return {};
}

// Works on a half-opened or closed object, since finalizing null does nothing. Statements go
// first: sqlite3_close_v2 keeps a connection with live statements around, and with it the file
// lock.
void SettingsDatabase::Close() {
  for (sqlite3_stmt** s : {&upsertStatement, &deleteStatement, &deleteAllStatement}) {
    sqlite3_finalize(*s);
    *s = nullptr;
  }
  if (db) sqlite3_close_v2(db);
  db = nullptr;
}

// Resets the statement after failure too, so the next write can use it. Clearing the bindings
// drops the pointers into the caller's strings, which are bound without a copy and are valid only
// during the call.
std::string SettingsDatabase::Step(sqlite3_stmt* statement) {
  int rc = sqlite3_step(statement);
  std::string error = rc == SQLITE_DONE ? std::string() : std::string(sqlite3_errmsg(db));
  sqlite3_reset(statement);
  sqlite3_clear_bindings(statement);
  return error;
}

std::string SettingsDatabase::Exec(const char* sql) {
  if (!db) return "the database is not open";
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db));
}

// Call it outside a batch: SQLite refuses a checkpoint while the same connection has a write
// transaction open.
std::string SettingsDatabase::Checkpoint() {
  if (!db) return "the database is not open";
  int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return rc == SQLITE_OK ? std::string() : std::string(sqlite3_errmsg(db));
}

std::string SettingsDatabase::Upsert(std::string_view key, const PrefValue& value) {
  if (!db) return "the database is not open";
  sqlite3_bind_text64(upsertStatement, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  if (const int* i = std::get_if<int>(&value)) {
    sqlite3_bind_int(upsertStatement, 2, *i);
  } else {
    const std::string& s = std::get<std::string>(value);
    sqlite3_bind_text64(upsertStatement, 2, s.c_str(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
  }
  return Step(upsertStatement);
}

// Deleting a key that is not stored succeeds, as the statement simply matches no row.
std::string SettingsDatabase::Delete(std::string_view key) {
  if (!db) return "the database is not open";
  sqlite3_bind_text64(deleteStatement, 1, TextOrEmpty(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
  return Step(deleteStatement);
}

std::string SettingsDatabase::DeleteAll() {
  if (!db) return "the database is not open";
  return Step(deleteAllStatement);
}

// All levels share one name, and SQLite resolves it to the innermost. After two begins, the first
// release merges into the outer savepoint and the second commits.
std::string SettingsDatabase::BeginSavepoint() { return Exec("SAVEPOINT batch"); }
std::string SettingsDatabase::ReleaseSavepoint() { return Exec("RELEASE batch"); }
// ROLLBACK TO undoes the writes but leaves the savepoint open; the RELEASE removes it, without
// which the transaction would never end.
std::string SettingsDatabase::RollbackSavepoint() {
  return Exec("ROLLBACK TO batch; RELEASE batch");
}

void SettingsDatabase::RollbackAll() {
  // SQLite ends the transaction by itself on some errors, such as a full disk; a ROLLBACK would
  // then be an error of its own.
  if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// The connection to the file must be closed first, since SQLite finds the journal by the file's
// name.
std::filesystem::path SettingsDatabase::SetAside(const std::filesystem::path& file,
                                                 std::error_code& error) {
  namespace fs = std::filesystem;
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);

  const std::string base = file.string() + ".damaged-" + stamp;
  fs::path target = base;
  // A second file set aside within the same second gets "-2", the next "-3". A leftover "-wal"
  // also blocks a name, because rename would overwrite it.
  for (int n = 2; fs::exists(target) || fs::exists(target.string() + "-wal"); ++n) {
    target = base + "-" + std::to_string(n);
  }
  fs::rename(file, target, error);
  if (error) return {};
  // The WAL belongs to the old file: left in place it would be replayed into the fresh one.
  for (const char* suffix : {"-wal", "-journal", "-shm"}) {
    fs::path companion = file.string() + suffix;
    if (!fs::exists(companion)) continue;
    fs::rename(companion, target.string() + suffix, error);
    if (error) return {};
  }
  return target;
}

}  // namespace engine
