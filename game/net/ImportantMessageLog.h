#pragma once
// The important-message file as an append-only log: queueing a message appends one record,
// the server's confirmation appends a short "acknowledged" record, and the file is rewritten
// (atomically: new file, synced, renamed) only when most of it is acknowledged records, so
// queueing costs the same with ten or ten thousand messages waiting.
//
// Layout (format 2): "HIMQ", the version byte 2, then records
//   u32 length (little-endian), u32 CRC-32 of the payload, payload of `length` bytes
// whose first byte is the kind: 'M' a message (MessagePack {"id", "type", "data"}), 'A' the
// acknowledgement of the message with the u64 (little-endian) id that follows.
// Format 1, written by earlier builds, is "HIMQ", 1, a MessagePack array of {"type", "data"};
// it is still read, and rewritten as format 2 on the first change.
//
// Crash safety: a record reaches the file in one write before the call returns (a killed
// process loses nothing written), and is synced to the disk at the next Sync;
// a torn last record (power loss in the middle of a write) is recognised by its length or CRC
// and dropped, so the file always reads back as the messages whose append completed, minus
// those whose acknowledgement completed. A rewrite replaces the file whole or not at all.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/net/CSMessage.h"

namespace DADav {

class ImportantMessageLog {
 public:
  struct Entry {
    uint64_t id = 0;
    std::unique_ptr<CSMessage> message;
  };
  // What a file holds.
  struct Contents {
    std::deque<Entry> pending;  // appended and not acknowledged, oldest first
    uint64_t lastId = 0;        // the highest id the file ever used
    int version = 0;            // 0: empty file
    size_t validBytes = 0;      // bytes up to the end of the last whole record
    bool tornTail = false;      // bytes after validBytes: an interrupted last write
    size_t records = 0;         // whole records (messages and acknowledgements)
  };

  static constexpr uint8_t kVersion = 2;
  static constexpr uint8_t kOldVersion = 1;
  // Deepest MessagePack nesting a record may hold (a message is a map of plain values).
  static constexpr int kMaxDepth = 16;
  static constexpr size_t kMaxRecordBytes = 16u << 20;

  // Throws std::runtime_error for bytes that are not a queue this build can read (damage in the
  // middle, an unknown version, a message type that cannot be stored, nesting too deep).
  static Contents Parse(const std::vector<uint8_t>& bytes);
  // The whole queue in format 2 (the empty queue is the empty file).
  static std::vector<uint8_t> Encode(const std::deque<Entry>& pending);
  // One record: the message, or the acknowledgement of `id`.
  static std::vector<uint8_t> MessageRecord(uint64_t id, const CSMessage& message);
  static std::vector<uint8_t> AckRecord(uint64_t id);

  explicit ImportantMessageLog(std::filesystem::path path);
  ~ImportantMessageLog();
  ImportantMessageLog(const ImportantMessageLog&) = delete;
  ImportantMessageLog& operator=(const ImportantMessageLog&) = delete;

  // Each throws std::runtime_error on failure; the file is then left as it was before the call
  // (a partly written record is cut off again), and the caller should Rewrite next time.
  // Append hands the record to the system in one write, which a killed process cannot undo;
  // Sync then makes the appends so far survive a power loss too (one sync for many appends).
  void Append(const std::vector<uint8_t>& record);
  void Sync();
  // Atomic replacement by the whole queue.
  void Rewrite(const std::deque<Entry>& pending);
  // Bytes of the file as this log last wrote it.
  size_t Size() const { return size_; }

  // Atomic replace of `path` by `bytes` (temporary file, sync, rename, folder sync), mode 0600.
  static void ReplaceFile(const std::vector<uint8_t>& bytes, const std::filesystem::path& path);

 private:
  void Open();
  void Close();

  std::filesystem::path path_;
  int fd_ = -1;
  size_t size_ = 0;
  bool unsynced_ = false;
};

}  // namespace DADav
