#pragma once
// The one Socket.IO link to the telemetry server: opens it with the client's query
// parameters, listens for every server message, starts the telemetry session (init-session
// exchange), sends client messages, and keeps important messages in a queue, mirrored in the
// file "ImportantMessage" of the data folder, until a session runs. Main thread only: the
// socket client delivers its callbacks there.
//
// Link states: not started -> connecting -> connected without session (init sent) ->
// session running (online) -> reconnecting (offline) -> connected without session -> ...
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/sockets/SocketIOClient.h"
#include "game/net/CSMessage.h"

namespace DADav {

class ImportantMessageLog;

class NetManager {
 public:
  static constexpr const char* kQueueFileName = "ImportantMessage";
  // Colour of the link's own log lines.
  static constexpr const char* kLogColour = "#0092cc";

  // One message that went out: what the scenario driver's dump lists under "events".
  struct SentEvent {
    std::string event;
    engine::Json payload;  // as logged: secrets masked
    // {"event": ..., "payload": {...}}, one entry of the dump's "events".
    engine::Json ToJson() const { return {{"event", event}, {"payload", payload}}; }
  };

  // The one manager, created on first use.
  static NetManager& Instance();
  static bool HasInstance();
  // Closes the link of the manager, if there is one, and drops it.
  static void Destroy();

  NetManager();
  ~NetManager();
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  // Opens the link to `uri` ("http://127.0.0.1:12244/publish/"); an open link is closed first.
  void Start(const std::string& uri);
  // Sends `message` under `eventConst`. Offline, an important message waits in the queue and
  // its file; any other is dropped with a "Not online" log line (the init-session message
  // alone goes out whenever the socket is open).
  void Send(const std::string& eventConst, const CSMessage& message, bool isImportant);
  // A session is running and the socket is open.
  bool IsOnline() const;
  // The server answered the init message: online from now, the queue goes out first.
  void StartSession();
  // Sends everything queued that is not on its way yet, oldest first. A message leaves the
  // queue and its file only when the server has confirmed it (see Confirm).
  void PushQueue();
  // The server has the queued message `id`: it leaves the queue, and an acknowledged record
  // goes to the file (or the file is emptied when nothing else waits).
  void Confirm(uint64_t id);
  // Closes the link and starts it again with the stored uri.
  void Restart();

  // The queue file (ImportantMessageLog): rewritten whole, atomically (a new file, flushed and
  // synced, renamed over the old one). Queueing and confirming append to the file instead; a
  // failed write is logged, the queue stays in memory and the next change rewrites the file.
  void WriteToFile();
  // Replaces the in-memory queue by the file's, when the file exists and is not empty. A file
  // that cannot be read is reported ("Error read file"), renamed aside, and the queue is kept.
  void ReadFile();
  // The whole queue as file bytes (ImportantMessageLog's layout); an empty queue is an empty
  // file.
  static std::vector<uint8_t> ObjectToBytes(const std::deque<std::unique_ptr<CSMessage>>& queue);
  // The messages still waiting in file bytes of either format. Throws std::runtime_error for
  // bytes that are not a queue this build can read.
  static std::deque<std::unique_ptr<CSMessage>> BytesToObject(const std::vector<uint8_t>& bytes);
  // Throws std::runtime_error when the file cannot be read.
  static std::vector<uint8_t> FileToBytes(const std::filesystem::path& path);
  // Atomic replace as above; throws std::runtime_error on failure, leaving the old file.
  static void BytesToFile(const std::vector<uint8_t>& bytes, const std::filesystem::path& path);
  // persistentDataPath/ImportantMessage; empty when no data folder is set (the queue then
  // lives in memory only).
  static std::filesystem::path QueueFilePath();

  // Every message sent since the last call, oldest first (at most kSentEventsKept).
  static std::vector<SentEvent> TakeSentEvents();
  static constexpr size_t kSentEventsKept = 4096;

  // The query parameters of the handshake as they stand now ("version", "platform",
  // "timezone", "language", "code", and "session" after the first connect).
  static engine::SocketIOClient::Query BuildQuery();

  // One waiting important message: its id in the file, and whether it went out on the current
  // link and waits for the server's confirmation.
  struct QueuedMessage {
    QueuedMessage(std::unique_ptr<CSMessage> m, uint64_t queueId = 0)
        : message(std::move(m)), id(queueId) {}
    std::unique_ptr<CSMessage> message;
    uint64_t id = 0;
    bool inFlight = false;
    CSMessage* operator->() const { return message.get(); }
  };
  std::deque<QueuedMessage> queueImportantMessage;
  // How long a sent important message waits for the server's acknowledgement. A server that
  // never acknowledged anything on this link is taken to have it after this long with the
  // link still up (a server that gives no acknowledgements keeps working, at most once).
  std::chrono::milliseconds ackWait{10000};
  std::unique_ptr<engine::SocketIOClient> manager;  // none before Start
  // Invoked once per Start with the new connection manager, before it opens; Start sets it to
  // the registration of the connection-state handlers.
  std::function<void(engine::SocketIOClient&)> OnStartListening;
  std::string uri;
  // Reconnection and time-outs of the socket client (its usual defaults); tests shorten them.
  engine::SocketIOClient::Options clientOptions;

 private:
  void RegisterConnectionHandlers(engine::SocketIOClient& socket);
  void RegisterServerMessages(engine::SocketIOClient& socket);
  void RequestDeviceId();
  void SendInitSession();
  void OnServerConnect();
  void OnServerDisconnect(const std::string& reason);
  void OnError(const std::string& message);
  void OnReconnect();
  void OnReconnecting();
  void OnReconnectAttempt();
  void OnReconnectFailed();
  // One log line per outage, whatever the number of attempts.
  void LinkDown(const std::string& why);
  // Loads the file's queue the first time the queue is needed in this run; afterwards memory
  // is the truth and the file only its copy (which may lag after a failed write).
  void LoadQueueOnce();
  void Emit(const std::string& eventConst, const CSMessage& message, engine::Json wire);
  // Appends `message` to the queue and its file.
  void Enqueue(const CSMessage& message);
  // Sends one queued message asking for the server's acknowledgement.
  void SendQueued(QueuedMessage& queued);
  // Writes `record` to the file, or the whole queue when the file needs it.
  void WriteRecord(const std::vector<uint8_t>& record);
  void FileFailed(const std::exception& e);
  static void RecordSent(const std::string& eventConst, const CSMessage& message);
  // As RecordSent, with the message's wire object already built.
  static void RecordSent(const std::string& eventConst, const CSMessage& message,
                         engine::Json wire);

  bool _isSessionStarted = false;
  bool queueLoaded_ = false;
  // The file holds exactly the queue in format 2, so records can be appended.
  bool fileInStep_ = false;
  // The server acknowledged a message on the current link.
  bool serverAcknowledges_ = false;
  bool syncPosted_ = false;
  bool linkDown_ = false;  // the outage was logged; the next connect logs the way back  // a sync
                           // of the file waits for the next frame
  uint64_t nextId_ = 1;
  size_t liveBytes_ = 0;  // the queue's records, for deciding when the file is rewritten
  std::unique_ptr<ImportantMessageLog> log_;
  // Guards callbacks (advertising id) that may arrive after this manager is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace DADav
