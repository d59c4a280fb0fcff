/*
 * Turns queued messages into checksummed binary records and back, and keeps them in one file
 * through POSIX calls. MessageRecord and AckRecord fix the byte layout that Parse reads back, so
 * the three must change together. Append, Sync and Rewrite share the descriptor, the known file
 * length and the unsynced flag: Append opens the file on demand and sets the flag, Sync clears it,
 * Rewrite swaps the whole file and reopens it. Append does not inspect the existing tail, so after
 * Parse reports a torn one the caller has to Rewrite before appending.
 */
#include "game/net/ImportantMessageLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <set>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/JsonText.h"
#include "game/net/MessageCatalogue.h"

namespace DADav {

namespace {

constexpr char kMagic[4] = {'H', 'I', 'M', 'Q'};
constexpr size_t kHeaderBytes = sizeof(kMagic) + 1;
constexpr size_t kRecordHeaderBytes = 8;
constexpr uint8_t kMessageKind = 'M';
constexpr uint8_t kAckKind = 'A';

// The standard reflected CRC-32, as used by zip and PNG, one byte at a time through a table built
// on the first call. Entry n holds the remainder of the single byte n, so entry 1 is 0x77073096;
// the text "123456789" gives 0xCBF43926. Stored records carry these values, so a different result
// here would make existing files unreadable.
uint32_t Crc32(const uint8_t* data, size_t size) {
  static const std::array<uint32_t, 256> table = [] {
    std::array<uint32_t, 256> t{};
    for (uint32_t n = 0; n < 256; ++n) {
      uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutLe(std::vector<uint8_t>& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Undoes PutLe by starting from the highest byte: 02 01 00 00 reads as 258 on a machine of either
// byte order.
uint64_t GetLe(const uint8_t* data, int bytes) {
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | data[i];
  return v;
}

// Reads errno, so it has to run before any clean-up call that could overwrite it.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

engine::Json DecodeMessagePack(const uint8_t* data, size_t size) {
  // The depth is measured on the raw bytes, before any nested value is built from them.
  if (!engine::JsonText::MessagePackDepthWithin(data, size, ImportantMessageLog::kMaxDepth))
    throw std::runtime_error("damaged content: nested deeper than " +
                             std::to_string(ImportantMessageLog::kMaxDepth));
  try {
    engine::Json value = engine::Json::from_msgpack(data, data + size);
    // Messages go out, and are stored again, as JSON text: text that is not UTF-8 could never
    // be sent nor written back, so it marks the file as damaged here.
    static_cast<void>(value.dump());
    return value;
  } catch (const engine::Json::exception& e) {
    // Rethrown as std::runtime_error, the type Parse promises to its callers.
    throw std::runtime_error(std::string("damaged content: ") + e.what());
  }
}

// Both formats build their messages here; ids are left to Parse. An unknown type fails the whole
// read instead of silently losing that message.
std::unique_ptr<CSMessage> MakeMessage(const engine::Json& item) {
  if (!item.is_object() || !item.contains("type") || !item["type"].is_string() ||
      !item.contains("data") || !item["data"].is_object())
    throw std::runtime_error("damaged content: an entry without type and data");
  const std::string type = item["type"].get<std::string>();
  std::unique_ptr<CSMessage> message = MessageCatalogue::MakeStorable(type, item["data"]);
  if (!message) throw std::runtime_error("a message of the unknown type " + type);
  return message;
}

// write may take only part of the data, so the loop continues from the count accepted so far. An
// interrupted call is repeated, and a result of 0 counts as failure so the loop cannot spin.
void WriteAll(int fd, const uint8_t* data, size_t size, const std::filesystem::path& path) {
  size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(ErrnoText("cannot write", path));
    written += static_cast<size_t>(n);
  }
}

}  // namespace

ImportantMessageLog::Contents ImportantMessageLog::Parse(const std::vector<uint8_t>& bytes) {
  Contents out;
  if (bytes.empty()) return out;
  if (bytes.size() < kHeaderBytes ||
      !std::equal(std::begin(kMagic), std::end(kMagic), bytes.begin()))
    throw std::runtime_error("not an important-message file");
  out.version = bytes[sizeof(kMagic)];
  if (out.version == kOldVersion) {
    const engine::Json items =
        DecodeMessagePack(bytes.data() + kHeaderBytes, bytes.size() - kHeaderBytes);
    if (!items.is_array()) throw std::runtime_error("damaged content: not a list of messages");
    // Format 1 stores no ids, so they are numbered by position: three items get 1, 2 and 3, and
    // lastId ends at 3.
    for (const engine::Json& item : items) out.pending.push_back({++out.lastId, MakeMessage(item)});
    out.validBytes = bytes.size();
    out.records = out.pending.size();
    return out;
  }
  if (out.version != kVersion)
    throw std::runtime_error("unknown format version " + std::to_string(out.version) +
                             " (this build reads versions 1 and 2)");

  std::set<uint64_t> acknowledged;
  std::set<uint64_t> seen;
  size_t pos = kHeaderBytes;
  out.validBytes = pos;
  while (pos < bytes.size()) {
    const size_t left = bytes.size() - pos;
    if (left < kRecordHeaderBytes) {
      out.tornTail = true;
      break;
    }
    const uint64_t length = GetLe(&bytes[pos], 4);
    const uint32_t crc = static_cast<uint32_t>(GetLe(&bytes[pos + 4], 4));
    // No record is ever written this long: damage, not an interrupted write.
    if (length == 0 || length > kMaxRecordBytes)
      throw std::runtime_error("damaged record length at byte " + std::to_string(pos));
    // At least 8 bytes are left here, so the subtraction cannot wrap. With the 5-byte header, a
    // 17-byte acknowledgement and 10 stray bytes, pos is 22 and left is 10; a length of 9 exceeds
    // the remaining 2, so the tail is torn and validBytes stays 22.
    if (length > left - kRecordHeaderBytes) {
      out.tornTail = true;  // the last write did not finish
      break;
    }
    const uint8_t* payload = &bytes[pos + kRecordHeaderBytes];
    const bool last = length == left - kRecordHeaderBytes;
    // A bad checksum is forgiven only in the record that ends the file, where an unfinished write
    // can leave the right size with wrong bytes. With more data behind it, the record counts as
    // damage.
    if (Crc32(payload, length) != crc) {
      if (last) {
        out.tornTail = true;
        break;
      }
      throw std::runtime_error("damaged record at byte " + std::to_string(pos));
    }
    if (payload[0] == kMessageKind) {
      const engine::Json item = DecodeMessagePack(payload + 1, length - 1);
      if (!item.is_object() || !item.contains("id") || !item["id"].is_number_unsigned())
        throw std::runtime_error("damaged content: a message without its id");
      const uint64_t id = item["id"].get<uint64_t>();
      std::unique_ptr<CSMessage> message = MakeMessage(item);
      // The same id twice (never written so) would be sent twice: kept once.
      if (seen.insert(id).second) out.pending.push_back({id, std::move(message)});
      // Raised for acknowledged messages too. If a new message took an id whose acknowledgement is
      // still in the file, the filter after the loop would drop it.
      out.lastId = std::max(out.lastId, id);
    } else if (payload[0] == kAckKind && length == 9) {
      acknowledged.insert(GetLe(payload + 1, 8));
    } else {
      throw std::runtime_error("damaged record kind at byte " + std::to_string(pos));
    }
    ++out.records;
    pos += kRecordHeaderBytes + length;
    out.validBytes = pos;
  }
  // Acknowledgements are applied only once every record is read, so their position relative to the
  // message does not matter.
  std::deque<Entry> kept;
  for (Entry& e : out.pending)
    if (!acknowledged.count(e.id)) kept.push_back(std::move(e));
  out.pending = std::move(kept);
  return out;
}

// The checksum covers the kind byte as well as the MessagePack data, but not the length. The id
// goes in as an unsigned number because Parse rejects any other kind.
std::vector<uint8_t> ImportantMessageLog::MessageRecord(uint64_t id, const CSMessage& message) {
  const engine::Json item = {{"id", id}, {"type", message.TypeName()}, {"data", message.ToJson()}};
  std::vector<uint8_t> payload{kMessageKind};
  engine::Json::to_msgpack(item, payload);  // appends
  std::vector<uint8_t> record;
  record.reserve(kRecordHeaderBytes + payload.size());
  PutLe(record, payload.size(), 4);
  PutLe(record, Crc32(payload.data(), payload.size()), 4);
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

// The payload is 9 bytes, the kind and a 64-bit id, which is the exact length Parse demands; with
// the record header it takes 17 bytes in the file.
std::vector<uint8_t> ImportantMessageLog::AckRecord(uint64_t id) {
  std::vector<uint8_t> payload{kAckKind};
  PutLe(payload, id, 8);
  std::vector<uint8_t> record;
  PutLe(record, payload.size(), 4);
  PutLe(record, Crc32(payload.data(), payload.size()), 4);
  record.insert(record.end(), payload.begin(), payload.end());
  return record;
}

std::vector<uint8_t> ImportantMessageLog::Encode(const std::deque<Entry>& pending) {
  // No header is written for an empty queue; Append adds it when it finds the length 0.
  if (pending.empty()) return {};
  std::vector<uint8_t> bytes(std::begin(kMagic), std::end(kMagic));
  bytes.push_back(kVersion);
  for (const Entry& e : pending) {
    const std::vector<uint8_t> record = MessageRecord(e.id, *e.message);
    bytes.insert(bytes.end(), record.begin(), record.end());
  }
  return bytes;
}

ImportantMessageLog::ImportantMessageLog(std::filesystem::path path) : path_(std::move(path)) {}

ImportantMessageLog::~ImportantMessageLog() {
  try {
    // Must come before Close, because Sync does nothing without an open descriptor.
    Sync();
  } catch (const std::exception&) {
    // Written already: only a power loss right now could still cost the last appends.
  }
  Close();
}

// O_APPEND puts each write at the current end of the file, so after Append cuts off a partial
// record the next one lands where the cut was made.
void ImportantMessageLog::Open() {
  if (fd_ >= 0) return;
  std::error_code ec;
  // An error here is ignored because the open that follows would fail and report it.
  if (!path_.parent_path().empty()) std::filesystem::create_directories(path_.parent_path(), ec);
  // Only this user may read the queue: in-app logs carry purchase tokens.
  fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd_ < 0) throw std::runtime_error(ErrnoText("cannot open", path_));
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    const std::string text = ErrnoText("cannot inspect", path_);
    Close();
    throw std::runtime_error(text);
  }
  size_ = static_cast<size_t>(info.st_size);
}

void ImportantMessageLog::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ImportantMessageLog::Append(const std::vector<uint8_t>& record) {
  Open();
  std::vector<uint8_t> bytes;
  if (size_ == 0) {  // a fresh or emptied file starts with its header
    bytes.assign(std::begin(kMagic), std::end(kMagic));
    bytes.push_back(kVersion);
  }
  bytes.insert(bytes.end(), record.begin(), record.end());
  // size_ moves only after a complete write, so it still marks the old end here: if 7 of 17 bytes
  // got in after 100, the file is cut back to 100.
  try {
    WriteAll(fd_, bytes.data(), bytes.size(), path_);
  } catch (...) {
    // Cut off what got in, so the file holds whole records only.
    if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
      Close();  // the next start drops a torn tail anyway
    }
    throw;
  }
  size_ += bytes.size();
  unsynced_ = true;
}

void ImportantMessageLog::Sync() {
  if (!unsynced_ || fd_ < 0) return;
  // Cleared before the attempt, so a failed sync is reported once and not repeated by the next
  // call.
  unsynced_ = false;
  if (::fdatasync(fd_) != 0) throw std::runtime_error(ErrnoText("cannot sync", path_));
}

void ImportantMessageLog::Rewrite(const std::deque<Entry>& pending) {
  // The old descriptor would keep pointing at the replaced file after the rename, and later
  // appends would vanish with it. If the replacement fails, the log stays closed and the next
  // Append reopens the path.
  Close();
  unsynced_ = false;  // replaced by a synced file
  const std::vector<uint8_t> bytes = Encode(pending);
  ReplaceFile(bytes, path_);
  Open();
}

void ImportantMessageLog::ReplaceFile(const std::vector<uint8_t>& bytes,
                                      const std::filesystem::path& path) {
  const std::filesystem::path folder = path.parent_path();
  std::error_code ec;
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);

  // The temporary file sits in the same folder because rename is atomic only within one file
  // system. O_TRUNC clears what an interrupted attempt may have left there.
  std::filesystem::path temp = path;
  temp += ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error(ErrnoText("cannot create", temp));
  try {
    WriteAll(fd, bytes.data(), bytes.size(), temp);
    // The contents must be on disk before the rename; otherwise a power loss could leave the final
    // name on an incomplete file.
    if (::fsync(fd) != 0) throw std::runtime_error(ErrnoText("cannot sync", temp));
  } catch (...) {
    ::close(fd);
    ::unlink(temp.c_str());
    throw;
  }
  // close can still report a delayed write error, so it is checked while the old file is in place.
  if (::close(fd) != 0) {
    const std::string text = ErrnoText("cannot close", temp);
    ::unlink(temp.c_str());
    throw std::runtime_error(text);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const std::string text = ErrnoText("cannot replace", path);
    ::unlink(temp.c_str());
    throw std::runtime_error(text);
  }
  // The rename itself must survive a power loss too.
  const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

}  // namespace DADav
