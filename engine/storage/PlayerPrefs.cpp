#include "engine/storage/PlayerPrefs.h"

#include <cassert>
#include <chrono>
#include <cstdio>
#include <optional>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/storage/SettingsDatabase.h"

namespace engine {
namespace {

// A std::string converts to string_view, so stored keys and looked-up views hash alike;
// is_transparent lets find take the view directly.
struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
};
// Looked up by string_view, so a per-frame read of a literal key allocates nothing.
template <class V>
using KeyMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;

// The writes of one open Batch; nullopt marks a deleted key.
struct Layer {
  // A Batch finds its layer by this id, not by position, because Close and Open can discard layers
  // while the Batch object lives on. Ids count up, so an old Batch cannot match a newer layer.
  uint64_t batchId = 0;
  bool cleared = false;  // DeleteAll ran in this batch: nothing beneath it is visible
  KeyMap<std::optional<PrefValue>> changes;
  bool savepoint = false;  // the batch has a savepoint in the database
};

struct Store {
  KeyMap<PrefValue> values;   // committed settings; equals the file while it is open
  std::vector<Layer> layers;  // open batches, innermost last
  SettingsDatabase database;
  std::filesystem::path file;
  uint64_t nextBatchId = 1;
  int memoryOnlyWrites = 0;  // writes since the last Open that no database took
  // Keys whose value in memory did not reach the file (a full disk): written again, from
  // memory, with the next write that succeeds and at Close.
  std::set<std::string, std::less<>> unsaved;
  bool unsavedClear = false;  // a DeleteAll that did not reach the file
  // Set when a write of the open transaction failed: the outermost Commit then rolls the
  // whole transaction back, so a batch never lands in part.
  std::string failedWrite;
};

Store& GetStore() {
  static Store store;
  return store;
}

// Misuse by the caller: stops debug builds, logged and survived in release builds.
void Expect(bool ok, const std::string& message) {
  // Returns in release builds even when the check failed, so callers must still handle the bad
  // case themselves after calling this.
  if (ok) return;
  Debug::LogError("PlayerPrefs: " + message);
  assert(ok && "PlayerPrefs misuse, see the error logged above");
}

// Searches from the innermost batch down to the committed values. Within a layer, changes are
// checked before cleared, because a key set after DeleteAll must stay visible. With a=1 committed
// and a batch that cleared and then set b=2, b gives 2 and a gives nullptr. The pointer leads into
// the Store, so use it before the next write.
const PrefValue* Find(std::string_view key) {
  Store& s = GetStore();
  for (auto layer = s.layers.rbegin(); layer != s.layers.rend(); ++layer) {
    auto found = layer->changes.find(key);
    if (found != layer->changes.end()) return found->second ? &*found->second : nullptr;
    if (layer->cleared) return nullptr;
  }
  auto found = s.values.find(key);
  return found != s.values.end() ? &found->second : nullptr;
}

enum class Op { Set, Delete, DeleteAll };

// A stored write waits for the disk to confirm it, on the game's thread: a busy disk stalls the
// frame, and the log says so.
template <class F>
std::string Synced(std::string_view what, F&& write) {
  const auto start = std::chrono::steady_clock::now();
  std::string error = write();
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (seconds >= 0.5) {
    char took[32];
    std::snprintf(took, sizeof took, "%.1f s", seconds);
    Debug::LogWarning("PlayerPrefs: storing " + std::string(what) + " took " + took +
                      " (the disk was slow to confirm it)");
  }
  return error;
}

void WriteUnsaved();

bool Write(Op op, std::string_view key, const PrefValue* value) {
  Store& s = GetStore();
  // Memory first: the game reads back what it wrote even when the disk refuses it.
  if (s.layers.empty()) {
    switch (op) {
      case Op::Set:
        s.values.insert_or_assign(std::string(key), *value);
        break;
      case Op::Delete: {
        auto found = s.values.find(key);
        if (found != s.values.end()) s.values.erase(found);
        break;
      }
      case Op::DeleteAll:
        s.values.clear();
        break;
    }
  } else {
    Layer& top = s.layers.back();
    switch (op) {
      case Op::Set:
        top.changes.insert_or_assign(std::string(key), *value);
        break;
      case Op::Delete:
        top.changes.insert_or_assign(std::string(key), std::nullopt);
        break;
      case Op::DeleteAll:
        top.cleared = true;
        top.changes.clear();
        break;
    }
  }

  if (!s.database.IsOpen()) {
    ++s.memoryOnlyWrites;
    return false;
  }
  const bool inBatch = !s.layers.empty();
  if (inBatch && !s.failedWrite.empty()) return false;  // the batch cannot land anyway

  auto write = [&] {
    switch (op) {
      case Op::Set:
        return s.database.Upsert(key, *value);
      case Op::Delete:
        return s.database.Delete(key);
      case Op::DeleteAll:
        return s.database.DeleteAll();
    }
    return std::string("unknown write");
  };
  std::string error = Synced(key.empty() ? std::string_view("every setting") : key, write);
  if (!error.empty() && !inBatch) {
    // A full disk: folding the log into the file frees its space; then one more try.
    if (s.database.Checkpoint().empty()) error = write();
  }
  if (error.empty()) {
    if (!inBatch) {
      if (op == Op::DeleteAll) {
        s.unsaved.clear();
        s.unsavedClear = false;
      } else {
        s.unsaved.erase(std::string(key));
      }
      WriteUnsaved();
    }
    return true;
  }
  if (!inBatch) {
    if (op == Op::DeleteAll)
      s.unsavedClear = true;
    else
      s.unsaved.insert(std::string(key));
  }

  ++s.memoryOnlyWrites;
  std::string what = op == Op::DeleteAll ? std::string("clear the settings")
                     : op == Op::Set     ? "store '" + std::string(key) + "'"
                                         : "delete '" + std::string(key) + "'";
  if (inBatch) {
    s.failedWrite = "could not " + what + ": " + error;  // reported by Commit
  } else {
    Debug::LogError("PlayerPrefs: could not " + what + " in " + s.file.string() + ": " + error +
                    "; kept in memory only");
  }
  return false;
}

// Writes what earlier writes could not store (space came back); stops at the first failure.
// All in one transaction: a batch that failed lands whole or not at all here too.
void WriteUnsaved() {
  Store& s = GetStore();
  // Not while a batch is open: the RollbackAll on failure would undo the batch's writes too.
  if (!s.database.IsOpen() || !s.layers.empty() || (s.unsaved.empty() && !s.unsavedClear)) return;
  if (!s.database.BeginSavepoint().empty()) return;
  bool ok = true;
  if (s.unsavedClear) ok = s.database.DeleteAll().empty();
  // The clear also removes rows stored since the failed DeleteAll, so every key in memory is
  // queued again. If c=3 was stored after that failure, the clear deletes it and the loop below
  // puts it back.
  if (ok && s.unsavedClear) {
    for (const auto& [key, value] : s.values) s.unsaved.insert(key);
  }
  for (auto key = s.unsaved.begin(); ok && key != s.unsaved.end(); ++key) {
    // Only keys are remembered, so the latest value in memory is what gets written. A key no
    // longer in memory is a delete still to be done.
    auto it = s.values.find(*key);
    ok = (it == s.values.end() ? s.database.Delete(*key) : s.database.Upsert(*key, it->second))
             .empty();
  }
  // On failure the pending keys and the flag stay set, so the next attempt starts over with the
  // whole set.
  if (!ok || !s.database.ReleaseSavepoint().empty()) {
    s.database.RollbackAll();
    return;
  }
  s.unsaved.clear();
  s.unsavedClear = false;
  Debug::Log("PlayerPrefs: the settings that could not be stored earlier are stored now");
}

// Returns layers.size() when no layer has this id, which callers take to mean that Close or Open
// has already ended the batch.
size_t LayerIndex(uint64_t batchId) {
  const std::vector<Layer>& layers = GetStore().layers;
  for (size_t i = 0; i < layers.size(); ++i) {
    if (layers[i].batchId == batchId) return i;
  }
  return layers.size();
}

// Undoes the innermost open batch, in memory and on disk.
void DropTopLayer() {
  Store& s = GetStore();
  // After a failed write, only memory is undone here and the disk waits for the outermost layer.
  // failedWrite stays set until then, so a failure in an inner batch also keeps the outer one from
  // landing.
  if (s.layers.back().savepoint && s.failedWrite.empty()) s.database.RollbackSavepoint();
  s.layers.pop_back();
  if (s.layers.empty()) {
    s.database.RollbackAll();  // after a failed write the savepoints may be gone already
    s.failedWrite.clear();
  }
}

void MergeIntoParent(Layer& layer) {
  Store& s = GetStore();
  if (!s.layers.empty()) {
    Layer& parent = s.layers.back();
    // An inner DeleteAll came after the outer batch's earlier writes, so it removes them before
    // the inner changes are laid on top. Delete markers are copied along, as they may still have
    // to hide committed keys.
    if (layer.cleared) {
      parent.cleared = true;
      parent.changes.clear();
    }
    for (auto& [key, value] : layer.changes) parent.changes.insert_or_assign(key, std::move(value));
    return;
  }
  // Clear first, then the changes, which were made after it: a batch that ran DeleteAll and then
  // set a=1 leaves exactly a=1. Values are moved out, so afterwards only the keys of this layer
  // are usable.
  if (layer.cleared) s.values.clear();
  for (auto& [key, value] : layer.changes) {
    if (value) {
      s.values.insert_or_assign(key, std::move(*value));
    } else {
      s.values.erase(key);
    }
  }
}

std::string FailureHint(SettingsDatabase::Failure failure) {
  switch (failure) {
    case SettingsDatabase::Failure::Locked:
      return " (is another copy of the game running?)";
    case SettingsDatabase::Failure::NewerFormat:
      return "; the file is left untouched";
    default:
      return "";
  }
}

}  // namespace

bool PlayerPrefs::Open(const std::filesystem::path& dataDir,
                       std::chrono::milliseconds busyTimeout) {
  Store& s = GetStore();
  Close();
  // Settings written before Open are not merged into the file's; they are dropped with this
  // warning.
  if (s.memoryOnlyWrites > 0 && !s.values.empty()) {
    Debug::LogWarning("PlayerPrefs: " + std::to_string(s.values.size()) +
                      " setting(s) held only in memory are replaced by the stored settings");
  }
  s.values.clear();
  s.memoryOnlyWrites = 0;

  Expect(!dataDir.empty(),
         "Open needs the data folder (Application::persistentDataPath?), got an empty path; "
         "settings are kept in memory only");
  if (dataDir.empty()) return false;
  s.file = dataDir / kFileName;
  const std::string name = s.file.string();

  std::error_code error;
  std::filesystem::create_directories(dataDir, error);
  if (error) {
    Debug::LogError("PlayerPrefs: cannot open " + name + ": cannot create its folder (" +
                    error.message() + "); settings are kept in memory only for this run");
    return false;
  }

  std::unordered_map<std::string, PrefValue> loaded;
  int skipped = 0;
  SettingsDatabase::OpenResult result = s.database.Open(s.file, busyTimeout, loaded, skipped);
  // Only a damaged file is moved aside and replaced. A locked file or one in a newer format stays
  // where it is, and the run goes on in memory.
  if (result.failure == SettingsDatabase::Failure::Damaged) {
    std::filesystem::path aside = SettingsDatabase::SetAside(s.file, error);
    if (error) {
      Debug::LogError("PlayerPrefs: cannot open " + name + ": it is damaged (" + result.reason +
                      ") and could not be moved aside (" + error.message() +
                      "); settings are kept in memory only for this run");
      return false;
    }
    SettingsDatabase::OpenResult fresh = s.database.Open(s.file, busyTimeout, loaded, skipped);
    if (fresh.failure != SettingsDatabase::Failure::None) {
      Debug::LogError("PlayerPrefs: " + name + " is damaged (" + result.reason + "); moved it to " +
                      aside.string() + ", but a fresh store cannot be created (" + fresh.reason +
                      "); settings are kept in memory only for this run");
      return false;
    }
    Debug::LogError("PlayerPrefs: " + name + " is damaged (" + result.reason + "); moved it to " +
                    aside.string() + " and started a fresh store with default settings");
    // Leaves before the copy from loaded, so the run starts with no stored values.
    return true;
  }
  if (result.failure != SettingsDatabase::Failure::None) {
    Debug::LogError("PlayerPrefs: cannot open " + name + ": " + result.reason +
                    FailureHint(result.failure) +
                    "; settings are kept in memory only for this run");
    return false;
  }

  for (auto& [key, value] : loaded) s.values.emplace(key, std::move(value));
  if (skipped > 0) {
    Debug::LogWarning("PlayerPrefs: ignored " + std::to_string(skipped) + " row(s) of " + name +
                      " that hold neither a 32-bit integer nor a string");
  }
  return true;
}

void PlayerPrefs::Close() {
  Store& s = GetStore();
  // Batches go first because WriteUnsaved does nothing while a layer is open.
  if (!s.layers.empty()) {
    Debug::LogWarning("PlayerPrefs: closed with a Batch still open; its writes are discarded");
    while (!s.layers.empty()) DropTopLayer();
  }
  if (s.database.IsOpen() && (!s.unsaved.empty() || s.unsavedClear)) {
    static_cast<void>(s.database.Checkpoint());
    WriteUnsaved();
    if (!s.unsaved.empty() || s.unsavedClear)
      Debug::LogError("PlayerPrefs: " + std::to_string(s.unsaved.size()) +
                      " setting(s) could still not be stored in " + s.file.string() +
                      " and are lost at exit");
  }
  // Emptied even after a failure, so keys pending for this file are not written into the next one
  // opened. The values themselves stay readable after Close.
  s.unsaved.clear();
  s.unsavedClear = false;
  s.database.Close();
}

bool PlayerPrefs::IsOpen() { return GetStore().database.IsOpen(); }

std::filesystem::path PlayerPrefs::FilePath() { return GetStore().file; }

bool PlayerPrefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  const PrefValue* value = Find(key);
  // No conversion between types: a key holding the string "5" gives defaultValue here, although
  // HasKey reports it.
  const int* i = value ? std::get_if<int>(value) : nullptr;
  return i ? *i : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const PrefValue* value = Find(key);
  const std::string* s = value ? std::get_if<std::string>(value) : nullptr;
  return s ? *s : std::string(defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  const PrefValue v = value;
  return Write(Op::Set, key, &v);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  const PrefValue v = std::string(value);
  return Write(Op::Set, key, &v);
}

// The result tells whether the database took the delete, not whether the key existed.
bool PlayerPrefs::DeleteKey(std::string_view key) { return Write(Op::Delete, key, nullptr); }

bool PlayerPrefs::DeleteAll() { return Write(Op::DeleteAll, {}, nullptr); }

std::map<std::string, PrefValue> PlayerPrefs::All() {
  Store& s = GetStore();
  std::map<std::string, PrefValue> all(s.values.begin(), s.values.end());
  // Goes from the outermost batch inwards, the reverse of Find, so that later writes replace
  // earlier ones; the result matches what Find would return for each key.
  for (const Layer& layer : s.layers) {
    if (layer.cleared) all.clear();
    for (const auto& [key, value] : layer.changes) {
      if (value) {
        all.insert_or_assign(key, *value);
      } else {
        all.erase(key);
      }
    }
  }
  return all;
}

PlayerPrefs::Batch::Batch() : id(GetStore().nextBatchId++) {
  Store& s = GetStore();
  Layer layer;
  layer.batchId = id;
  // If the savepoint cannot be started, the layer is still pushed: the batch works in memory, its
  // writes skip the disk, and the outermost Commit reports the error.
  if (s.database.IsOpen() && s.failedWrite.empty()) {
    std::string error = s.database.BeginSavepoint();
    if (error.empty()) {
      layer.savepoint = true;
    } else {
      s.failedWrite = "could not start the transaction: " + error;
    }
  }
  s.layers.push_back(std::move(layer));
}

PlayerPrefs::Batch::~Batch() {
  if (ended) return;
  Store& s = GetStore();
  size_t index = LayerIndex(id);
  if (index == s.layers.size()) return;  // Close or Open already undid it
  Expect(index + 1 == s.layers.size(),
         "a Batch was destroyed while a batch begun after it was still open; batches must end "
         "in reverse order, so both are rolled back");
  while (s.layers.size() > index) DropTopLayer();
}

bool PlayerPrefs::Batch::Commit() {
  Expect(!ended, "Batch::Commit called twice on the same batch?");
  if (ended) return false;
  ended = true;
  Store& s = GetStore();
  size_t index = LayerIndex(id);
  if (index == s.layers.size()) {
    Debug::LogError(
        "PlayerPrefs: a Batch was committed after Close or Open ended it; its writes "
        "were discarded");
    return false;
  }
  Expect(index + 1 == s.layers.size(),
         "a Batch was committed while a batch begun after it was still open; the later one is "
         "rolled back");
  while (s.layers.size() > index + 1) DropTopLayer();

  Layer layer = std::move(s.layers.back());
  s.layers.pop_back();
  MergeIntoParent(layer);
  if (!s.database.IsOpen()) return false;

  if (!s.layers.empty()) {  // inner: lands with the outer batch
    if (layer.savepoint && s.failedWrite.empty()) {
      std::string error = s.database.ReleaseSavepoint();
      if (!error.empty()) s.failedWrite = "could not end a nested batch: " + error;
    }
    return s.failedWrite.empty();
  }

  if (s.failedWrite.empty()) {
    std::string error = Synced("a batch of settings", [&] {
      return s.database.ReleaseSavepoint();  // the outermost release commits
    });
    if (error.empty()) return true;
    s.failedWrite = "could not commit: " + error;
  }
  s.database.RollbackAll();
  ++s.memoryOnlyWrites;
  Debug::LogError("PlayerPrefs: a batch of changes was not stored in " + s.file.string() + " (" +
                  s.failedWrite + "); none of it reached the disk, it is kept in memory only" +
                  " and stored with the next write that succeeds");
  s.failedWrite.clear();
  // Together or not at all: the batch is written again whole, as one transaction.
  if (layer.cleared) s.unsavedClear = true;
  for (const auto& [key, value] : layer.changes) s.unsaved.insert(key);
  if (s.database.Checkpoint().empty()) WriteUnsaved();
  return false;
}

}  // namespace engine
