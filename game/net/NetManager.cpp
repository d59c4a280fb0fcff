/*
 * Keeps one link to the telemetry server and carries messages both ways. Start opens the socket;
 * once connected and a device id is known, an init message goes out, and StartSession then marks
 * the link online and pushes the waiting queue. Ordinary messages are emitted at once or dropped.
 * Important ones enter the in-memory queue and the log file first, and leave both only through
 * Confirm. The file follows the queue by small appends while fileInStep_ holds; otherwise the next
 * change rewrites it whole. Callbacks that may outlive the manager check alive_ before touching
 * it.
 */
#include "game/net/NetManager.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/device/Device.h"
#include "game/net/AccountManager.h"
#include "game/net/CSInitSession.h"
#include "game/net/ImportantMessageLog.h"
#include "game/net/MessageCatalogue.h"
#include "game/net/NetReset.h"

namespace DADav {

namespace {

// The file is rewritten when it is mostly acknowledged records.
constexpr size_t kRewriteSlack = size_t{64} * 1024;

// The function-local static is built on first use, so callers do not depend on the order in which
// globals are initialised.
std::unique_ptr<NetManager>& Slot() {
  static std::unique_ptr<NetManager> instance;
  return instance;
}

// Kept outside the manager, so the list of sent events survives Destroy and a later Instance.
std::deque<NetManager::SentEvent>& SentLog() {
  static std::deque<NetManager::SentEvent> sent;
  return sent;
}

std::string Colour(const std::string& text) {
  return std::string("<color=") + NetManager::kLogColour + ">" + text + "</color>";
}

// "2024-05-01 10:00:00.250" on the device's local clock.
std::string LocalTimeText() {
  // The milliseconds already count local time, so gmtime_r below splits them without applying the
  // zone a second time. A remainder of 7 ms prints as ".007".
  const int64_t local = CSMessage::NowLocalMillis();
  std::time_t seconds = static_cast<std::time_t>(local / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
  char millis[8];
  std::snprintf(millis, sizeof(millis), ".%03d", static_cast<int>(local % 1000));
  return std::string(text) + millis;
}

// Call it straight after the failing operation: errno holds only the latest error and a later
// library call may overwrite it.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Moves an unreadable queue file out of the way, so that the next write does not destroy it.
void SetAside(const std::filesystem::path& path) {
  // The stamp is in UTC. If that name is taken, the loop tries the suffixes -1, -2 and so on, so
  // an earlier damaged file is not overwritten.
  std::time_t now = std::time(nullptr);
  std::tm parts{};
  gmtime_r(&now, &parts);
  char stamp[32];
  std::strftime(stamp, sizeof(stamp), "%Y%m%dT%H%M%SZ", &parts);
  std::filesystem::path aside = path;
  aside += std::string(".damaged-") + stamp;
  std::error_code ec;
  for (int n = 1; std::filesystem::exists(aside, ec); ++n) {
    aside = path;
    aside += std::string(".damaged-") + stamp + "-" + std::to_string(n);
  }
  // The error_code form does not throw, so a failed rename is only logged and loading carries on
  // with the file still in place.
  std::filesystem::rename(path, aside, ec);
  if (ec)
    engine::Debug::LogError("The unreadable " + path.string() +
                            " could not be set aside: " + ec.message());
  else
    engine::Debug::LogWarning("The unreadable queue file was kept as " + aside.string());
}

}  // namespace

// Creates the manager on demand, also after Destroy. Use HasInstance to ask without creating one.
NetManager& NetManager::Instance() {
  NetReset::Hook();
  if (!Slot()) Slot() = std::make_unique<NetManager>();
  return *Slot();
}

bool NetManager::HasInstance() { return Slot() != nullptr; }

void NetManager::Destroy() {
  if (!Slot()) return;
  // Closed while the slot still holds the manager, so a handler run by Close finds the existing
  // instance instead of creating a second one.
  if (Slot()->manager) Slot()->manager->Close();
  Slot().reset();
}

NetManager::NetManager() = default;

NetManager::~NetManager() {
  if (manager) manager->Close();
}

// Built anew by each Start, so a link opened after a change of account code or language carries
// the new value.
engine::SocketIOClient::Query NetManager::BuildQuery() {
  return {
      {"version", engine::Device::Version()},
      {"platform", "android"},
      {"timezone", std::to_string(engine::Device::TimeZoneOffsetHours())},
      {"language", engine::Device::SystemLanguage()},
      {"code", std::to_string(AccountManager::Instance().Code())},
  };
}

// Can be called again on a running manager: the old socket is closed and dropped first, while the
// important queue stays and is sent again in the next session.
void NetManager::Start(const std::string& startUri) {
  if (manager) {
    manager->Close();
    manager.reset();
  }
  uri = startUri;
  // A new connection needs a new session, whatever the old link left behind.
  _isSessionStarted = false;
  // SendQueued skips messages in flight, so without this, those sent on the old link would not go
  // out on the new one.
  for (QueuedMessage& queued : queueImportantMessage) queued.inFlight = false;
  // The new server has to show again that it acknowledges; see the callback in SendQueued.
  serverAcknowledges_ = false;
  OnStartListening = [this](engine::SocketIOClient& socket) { RegisterConnectionHandlers(socket); };

  const engine::SocketIOClient::Query query = BuildQuery();
  manager = std::make_unique<engine::SocketIOClient>(clientOptions);
  // Handlers are attached before Connect, so no early connect, error or server message is missed.
  OnStartListening(*manager);
  RegisterServerMessages(*manager);
  if (!manager->Connect(uri, "", query))
    engine::Debug::LogError(Colour("TarvoSDK: cannot connect to the malformed URL " + uri));

  // The id may arrive before or after the connection. If before, OnServerConnect sends the init
  // message; if after, the id callback does.
  if (!AccountManager::Instance().DeviceId()) RequestDeviceId();
}

void NetManager::RequestDeviceId() {
  // The id can arrive after this manager is destroyed. The weak pointer has then expired, and the
  // callback returns before using `this`.
  std::weak_ptr<bool> alive = alive_;
  const bool supported = engine::Device::RequestAdvertisingIdentifierAsync(
      [this, alive](const std::string& id, bool, const std::string& error) {
        if (alive.expired()) return;
        if (!error.empty()) engine::Debug::LogWarning(Colour("Advertising id: " + error));
        // An empty id is stored as "UnSupported", so the account still gets a device id and the
        // init message is not held back.
        AccountManager::Instance().DeviceId(id.empty() ? "UnSupported" : id);
        if (manager && manager->IsConnected()) SendInitSession();
      });
  if (!supported) {
    AccountManager::Instance().DeviceId("UnSupported");
    if (manager && manager->IsConnected()) SendInitSession();
  }
}

void NetManager::SendInitSession() { CSInitSession().Send(false); }

void NetManager::RegisterConnectionHandlers(engine::SocketIOClient& socket) {
  socket.OnConnect([this] { OnServerConnect(); });
  socket.OnDisconnect([this](const std::string& reason) { OnServerDisconnect(reason); });
  socket.OnConnectError([this](const std::string& message) { OnError(message); });
  socket.OnReconnect([this](int32_t) { OnReconnect(); });
  socket.OnReconnecting([this](int32_t) { OnReconnecting(); });
  socket.OnReconnectAttempt([this](int32_t) { OnReconnectAttempt(); });
  socket.OnReconnectFailed([this] { OnReconnectFailed(); });
}

void NetManager::RegisterServerMessages(engine::SocketIOClient& socket) {
  for (const MessageCatalogue::ServerFactory& factory : MessageCatalogue::ServerMessages()) {
    // A throwaway object is made just to learn the event name. The lambda copies the factory and
    // the name, because both are needed long after this loop ends.
    const std::string event = factory()->GetEvent();
    socket.On(event, [factory, event](const engine::Json& args) {
      // The data is the first element of the argument array. Anything else is logged and ignored,
      // which also keeps args[0] below from being read on an empty array.
      if (!args.is_array() || args.empty() || !args[0].is_object()) {
        engine::Debug::LogWarning(
            Colour("TarvoSDK: " + event + " without a data object: " + args.dump()));
        return;
      }
      // A new object for each arrival, so no field keeps a value from an earlier message.
      std::unique_ptr<SCMessage> message = factory();
      try {
        // A malformed message ends here with a warning: OnData does not run on a half-decoded
        // object.
        message->FromJson(args[0]);
      } catch (const std::exception& e) {
        engine::Debug::LogWarning(
            Colour("TarvoSDK: " + event + " cannot be decoded: " + std::string(e.what())));
        return;
      }
      engine::Debug::Log(Colour(message->ToString()));
      message->OnData();  // may end this manager (a restart): nothing here runs after it
    });
  }
}

// Without a server the client retries for ever: the log gets one line when the link goes
// down and one when it is back, not one per attempt.
void NetManager::OnServerConnect() {
  const char* open = manager && manager->IsConnected() ? "true" : "false";
  if (linkDown_)
    engine::Debug::Log(Colour(std::string("Server link back, socket open: ") + open));
  else
    engine::Debug::Log(Colour(std::string("Connected, socket open: ") + open));
  linkDown_ = false;
  if (!manager) return;
  // Set at each connect, so the parameter follows the id of the current connection.
  manager->SetQueryParameter("session", manager->Id());
  if (AccountManager::Instance().DeviceId()) SendInitSession();
}

// Only the first failure is logged. Later ones stay silent until OnServerConnect clears the flag.
void NetManager::LinkDown(const std::string& why) {
  if (linkDown_) return;
  linkDown_ = true;
  engine::Debug::Log(Colour("Server link down (" + why + "); retrying quietly"));
}

void NetManager::OnServerDisconnect(const std::string& reason) {
  // A lost link ends the session at once, not only when the client starts reconnecting.
  _isSessionStarted = false;
  // What went out unconfirmed goes again with the next session.
  for (QueuedMessage& queued : queueImportantMessage) queued.inFlight = false;
  serverAcknowledges_ = false;
  // This is the Socket.IO reason for a close made on our own side, so linkDown_ stays as it is and
  // the next connect is not reported as a recovery.
  if (reason == "io client disconnect")
    engine::Debug::Log(Colour("OnDisconnect: " + reason));  // we left: nothing is down
  else
    LinkDown("OnDisconnect: " + reason);
}

void NetManager::OnError(const std::string& message) { LinkDown("OnError: " + message); }

void NetManager::OnReconnect() {}

void NetManager::OnReconnecting() { _isSessionStarted = false; }

void NetManager::OnReconnectAttempt() {}

void NetManager::OnReconnectFailed() { engine::Debug::Log(Colour("ReconnectFailed")); }

// A connected socket is not enough: between the connection and StartSession the link still counts
// as offline, and ordinary messages are dropped.
bool NetManager::IsOnline() const { return _isSessionStarted && manager && manager->IsConnected(); }

// An ordinary message is emitted when online and dropped when offline. An important one is queued
// either way and sent at once only when online. An important message that cannot be stored is
// downgraded to an ordinary one, so offline it is dropped too.
void NetManager::Send(const std::string& eventConst, const CSMessage& message, bool isImportant) {
  // The wire object is built once: logged, sent and kept for the dump. The three lines are
  // built only when someone reads them (telemetry can be thousands of messages a second).
  engine::Json wire = message.ToJson();
  if (engine::Debug::IsWritten(engine::LogType::Warning)) {
    engine::Debug::LogWarning(Colour(LocalTimeText()));
    engine::Debug::LogWarning(Colour(message.TypeName()));
    // A message that masks its contents is logged in its masked form, while the real wire object
    // is what gets sent. Invalid UTF-8 is replaced in the dump, which would otherwise throw.
    const engine::Json logged = message.MasksInLogs() ? message.ToLogJson() : wire;
    engine::Debug::LogWarning(
        Colour(logged.dump(-1, ' ', false, engine::Json::error_handler_t::replace)));
  }

  bool important = isImportant;
  if (important && !MessageCatalogue::IsStorable(message)) {
    engine::Debug::LogError(Colour("TarvoSDK: " + message.TypeName() +
                                   " cannot wait in the important-message queue; sent as an "
                                   "ordinary message"));
    important = false;
  }
  // The init message must pass while offline, because it goes out before the session has started.
  const bool isInit = message.TypeName() == CSInitSession::kTypeName;
  if (!IsOnline() && !isInit && !important) {
    engine::Debug::Log(Colour("TarvoSDK: Not online"));
    return;
  }
  if (important) {
    // Online too: an important message leaves the file only when the server has it.
    Enqueue(message);
    if (IsOnline()) SendQueued(queueImportantMessage.back());
    return;
  }
  Emit(eventConst, message, std::move(wire));
}

void NetManager::Enqueue(const CSMessage& message) {
  // Loaded before the new message is added, so the file's older messages stay in front and nextId_
  // is already past their ids.
  LoadQueueOnce();
  queueImportantMessage.emplace_back(message.Clone(), nextId_++);
  // The message is in the queue before its record is written, because WriteRecord may fall back to
  // rewriting the file from the queue, and that must include it.
  const std::vector<uint8_t> record =
      ImportantMessageLog::MessageRecord(queueImportantMessage.back().id, message);
  liveBytes_ += record.size();
  WriteRecord(record);
}

// Sends without removing: the message stays queued until Confirm. Without a connection, or with an
// answer still due, it does nothing.
void NetManager::SendQueued(QueuedMessage& queued) {
  if (!manager || !manager->IsConnected() || queued.inFlight) return;
  const std::string event = queued->GetEvent();
  bool sent = false;
  try {
    std::weak_ptr<bool> alive = alive_;
    // The id is captured, not the reference, because the queue can change before the answer comes.
    const uint64_t id = queued.id;
    sent = manager->EmitWithAck(
        event, queued->ToJson(), ackWait,
        [this, alive, id](engine::SocketIOClient::AckResult result, const engine::Json&) {
          if (alive.expired()) return;
          if (result == engine::SocketIOClient::AckResult::Acked) {
            // From now on silence means something. Before the first acknowledgement on a link, a
            // result other than Acked still confirms the message; after it, such a result only
            // clears inFlight, and the message waits for the next PushQueue.
            serverAcknowledges_ = true;
            Confirm(id);
          } else if (!serverAcknowledges_) {
            Confirm(id);  // a server that gives no acknowledgements
          } else {
            for (QueuedMessage& q : queueImportantMessage)
              if (q.id == id) q.inFlight = false;
          }
        });
  } catch (const std::exception& e) {
    engine::Debug::LogError(Colour(std::string("Send --- Exception: ") + e.what()));
  }
  if (!sent) return;
  // Set only after a successful emit, so a message that failed to go out remains eligible for the
  // next push.
  queued.inFlight = true;
  RecordSent(event, *queued.message);
}

// Takes a delivered message out of the queue and the file. An id no longer in the queue is
// ignored, so a second confirmation changes nothing.
void NetManager::Confirm(uint64_t id) {
  auto it = std::find_if(queueImportantMessage.begin(), queueImportantMessage.end(),
                         [id](const QueuedMessage& q) { return q.id == id; });
  if (it == queueImportantMessage.end()) return;
  // The size is found by encoding the record again, so this must precede the erase. The min keeps
  // the unsigned total from wrapping below zero.
  liveBytes_ -= std::min(liveBytes_, ImportantMessageLog::MessageRecord(id, *it->message).size());
  queueImportantMessage.erase(it);
  if (queueImportantMessage.empty()) {
    WriteToFile();  // nothing waits: the file is emptied
    return;
  }
  // The acknowledgement makes the file grow although the queue shrinks. With 10,000 live bytes,
  // the check below rewrites once the file exceeds 2 * 10,000 + 65,536 = 85,536 bytes.
  WriteRecord(ImportantMessageLog::AckRecord(id));
  // Mostly acknowledged records: rewrite, so the file stays near the size of the queue.
  if (fileInStep_ && log_ && log_->Size() > 2 * liveBytes_ + kRewriteSlack) WriteToFile();
}

// Callers change the queue first. If the file is out of step, a whole rewrite then covers this
// change and the record itself is not needed.
void NetManager::WriteRecord(const std::vector<uint8_t>& record) {
  if (!fileInStep_ || !log_) {
    WriteToFile();
    return;
  }
  try {
    log_->Append(record);
  } catch (const std::exception& e) {
    FileFailed(e);
    return;
  }
  // One sync at the start of the next frame covers every append of this one.
  if (syncPosted_) return;
  syncPosted_ = true;
  std::weak_ptr<bool> alive = alive_;
  engine::MainThread::Post([this, alive] {
    if (alive.expired()) return;
    // Cleared before the sync, so that even if Sync throws, the next append posts a new one.
    syncPosted_ = false;
    try {
      if (log_) log_->Sync();
    } catch (const std::exception& e) {
      FileFailed(e);
    }
  });
}

// The error is logged and not passed on: the messages remain in memory and sending continues.
void NetManager::FileFailed(const std::exception& e) {
  fileInStep_ = false;  // the next change rewrites the whole queue
  engine::Debug::LogError(std::string("Exception caught in process: ") + e.what());
}

void NetManager::Emit(const std::string& eventConst, const CSMessage& message, engine::Json wire) {
  if (!manager) return;
  try {
    // The wire object is passed first and moved into the sent log only after a successful emit. A
    // failed ordinary message is not retried.
    if (manager->Emit(eventConst, wire)) RecordSent(eventConst, message, std::move(wire));
  } catch (const std::exception& e) {
    engine::Debug::LogError(Colour(std::string("Send --- Exception: ") + e.what()));
  }
}

void NetManager::RecordSent(const std::string& eventConst, const CSMessage& message) {
  // For a masked message the empty object is a mere placeholder: the other overload stores
  // ToLogJson instead.
  RecordSent(eventConst, message, message.MasksInLogs() ? engine::Json() : message.ToJson());
}

void NetManager::RecordSent(const std::string& eventConst, const CSMessage& message,
                            engine::Json wire) {
  // Masked messages are kept in masked form only. Above kSentEventsKept the oldest events are
  // dropped.
  auto& sent = SentLog();
  sent.push_back(
      SentEvent{eventConst, message.MasksInLogs() ? message.ToLogJson() : std::move(wire)});
  while (sent.size() > kSentEventsKept) sent.pop_front();
}

std::vector<NetManager::SentEvent> NetManager::TakeSentEvents() {
  auto& sent = SentLog();
  std::vector<SentEvent> out(std::make_move_iterator(sent.begin()),
                             std::make_move_iterator(sent.end()));
  // Moving the elements out leaves empty shells in the deque, so it still has to be cleared.
  sent.clear();
  return out;
}

void NetManager::StartSession() {
  // Set before the push, because PushQueue sends nothing unless IsOnline holds.
  _isSessionStarted = true;
  PushQueue();
}

void NetManager::PushQueue() {
  // The file is loaded even when offline, so the count logged below includes messages left from
  // earlier runs.
  LoadQueueOnce();
  if (!IsOnline()) {
    if (!queueImportantMessage.empty())
      engine::Debug::Log(Colour("TarvoSDK: Not online; " +
                                std::to_string(queueImportantMessage.size()) +
                                " important messages keep waiting"));
    return;
  }
  // Sending may end this manager's link (never the queue): walk by index.
  for (size_t i = 0; i < queueImportantMessage.size(); ++i) SendQueued(queueImportantMessage[i]);
}

void NetManager::Restart() {
  if (manager) manager->Close();
  // Start receives a reference to uri and assigns it to uri itself, a self-assignment that
  // std::string allows.
  Start(uri);
}

void NetManager::LoadQueueOnce() {
  if (queueLoaded_) return;
  // Set before reading, so a failed read is not repeated at each later call.
  queueLoaded_ = true;
  // The file's messages are older than anything queued in memory before the first load.
  std::deque<QueuedMessage> newer = std::move(queueImportantMessage);
  queueImportantMessage.clear();
  ReadFile();
  for (auto& queued : newer) {
    // Renumbered to follow the file's ids: if its highest was 7, two messages from memory become 8
    // and 9, and the queue stays in ascending order.
    queued.id = nextId_++;
    queueImportantMessage.push_back(std::move(queued));
  }
  if (!newer.empty()) fileInStep_ = false;
  // A leftover of a rewrite that never reached its rename.
  const std::filesystem::path path = QueueFilePath();
  if (!path.empty()) {
    std::error_code ec;
    std::filesystem::path temp = path;
    temp += ".tmp";
    // Usually there is no such file. The error code absorbs that case and any failure to delete.
    std::filesystem::remove(temp, ec);
  }
}

// Returns an empty path while no data folder is set. ReadFile then does nothing, and WriteToFile
// reports an error and keeps the queue in memory.
std::filesystem::path NetManager::QueueFilePath() {
  if (engine::Application::persistentDataPath.empty()) return {};
  return std::filesystem::path(engine::Application::persistentDataPath) / kQueueFileName;
}

// Replaces the file by the current queue, which drops acknowledged records and brings file and
// memory back in step. With an empty queue the file becomes empty.
void NetManager::WriteToFile() {
  const std::filesystem::path path = QueueFilePath();
  try {
    if (path.empty())
      throw std::runtime_error("no data folder is set; the important messages stay in memory");
    if (!log_) log_ = std::make_unique<ImportantMessageLog>(path);
    std::deque<ImportantMessageLog::Entry> entries;
    // Counted again from zero, so the total matches what the rewrite stores, whatever it was
    // before.
    liveBytes_ = 0;
    for (QueuedMessage& queued : queueImportantMessage) {
      // Id 0 marks a message not yet numbered. Real ids are needed because acknowledgement records
      // refer to them.
      if (queued.id == 0) queued.id = nextId_++;
      entries.push_back({queued.id, queued.message->Clone()});
      liveBytes_ += ImportantMessageLog::MessageRecord(queued.id, *queued.message).size();
    }
    // fileInStep_ is set only once this returns. If it throws, the flag goes false and the next
    // change tries the rewrite again.
    log_->Rewrite(entries);
    fileInStep_ = true;
  } catch (const std::exception& e) {
    FileFailed(e);
  }
}

void NetManager::ReadFile() {
  const std::filesystem::path path = QueueFilePath();
  if (path.empty()) return;
  std::error_code ec;
  // Created even when no file exists yet, because WriteRecord needs log_ for its first append.
  if (!log_) log_ = std::make_unique<ImportantMessageLog>(path);
  if (!std::filesystem::exists(path, ec)) {
    fileInStep_ = true;  // the first append creates it
    return;
  }
  try {
    ImportantMessageLog::Contents contents = ImportantMessageLog::Parse(FileToBytes(path));
    queueImportantMessage.clear();
    liveBytes_ = 0;
    for (auto& entry : contents.pending) {
      // Measured before the message is moved away on the next line. Only pending messages count as
      // live bytes, not acknowledgements.
      liveBytes_ += ImportantMessageLog::MessageRecord(entry.id, *entry.message).size();
      queueImportantMessage.emplace_back(std::move(entry.message), entry.id);
    }
    // Takes the highest id ever used, not the highest still pending: with 3 and 5 waiting but
    // lastId 12, the next is 13. A reused id could be matched by an old acknowledgement.
    nextId_ = std::max(nextId_, contents.lastId + 1);
    // Appending needs a clean file of this format; anything else is rewritten first.
    fileInStep_ = (contents.version == ImportantMessageLog::kVersion || contents.version == 0) &&
                  !contents.tornTail;
  } catch (const std::exception& e) {
    engine::Debug::LogError("Error read file");
    engine::Debug::LogWarning(path.string() + ": " + e.what());
    // Moved away before anything is written, since the next change replaces the file at this path.
    SetAside(path);
    fileInStep_ = false;
  }
}

std::vector<uint8_t> NetManager::ObjectToBytes(
    const std::deque<std::unique_ptr<CSMessage>>& queue) {
  std::deque<ImportantMessageLog::Entry> entries;
  uint64_t id = 0;
  // These messages carry no ids, so they are numbered 1, 2, 3 in queue order. Cloning leaves the
  // caller's queue intact.
  for (const auto& message : queue) entries.push_back({++id, message->Clone()});
  return ImportantMessageLog::Encode(entries);
}

std::deque<std::unique_ptr<CSMessage>> NetManager::BytesToObject(
    const std::vector<uint8_t>& bytes) {
  std::deque<std::unique_ptr<CSMessage>> queue;
  // The loop binds to a member of the returned temporary, which keeps the whole result alive until
  // the loop ends. The ids are discarded, and Parse throws on unreadable bytes.
  for (auto& entry : ImportantMessageLog::Parse(bytes).pending)
    queue.push_back(std::move(entry.message));
  return queue;
}

std::vector<uint8_t> NetManager::FileToBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error(ErrnoText("cannot open", path));
  // Stream-buffer iterators copy the raw bytes, whitespace included. An empty file gives an empty
  // vector, not an error.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error(ErrnoText("cannot read", path));
  return bytes;
}

void NetManager::BytesToFile(const std::vector<uint8_t>& bytes, const std::filesystem::path& path) {
  ImportantMessageLog::ReplaceFile(bytes, path);
}

}  // namespace DADav
