#pragma once
// A Socket.IO v5 client (Engine.IO v4 over WebSocket only) for the default namespace "/", with
// the usual client's automatic reconnection.
//
// Threads: the client owns one I/O thread that does all network work and never touches game
// state. Every handler below runs on the main thread, from engine::MainThread::Drain (the
// main loop drains at the start of each frame; tests drain in a loop). Call every method from
// the main thread too.
//
// Connection events, in the order the usual client raises them:
//   first connect:   OnConnect                        (or OnConnectError, then reconnection)
//   link lost:       OnDisconnect(reason), then per attempt n = 1, 2, ...:
//                    OnReconnectAttempt(n), OnReconnecting(n),
//                    then OnConnectError + OnReconnectError on failure,
//                    or OnReconnect(n) + OnConnect on success (the count starts again at 0)
//   attempts used:   OnReconnectFailed (only with a finite Options::reconnectionAttempts)
// Disconnect reasons: "io server disconnect" (the server sent a Socket.IO disconnect: no
// reconnection, as the usual client), "io client disconnect" (Close), "ping timeout",
// "transport close", "transport error". A Socket.IO connect error from the server (a
// middleware refusal) raises OnConnectError and, like the usual client, does not reconnect.
//
// Malformed frames (bad JSON, unknown types, binary packets, events before connect, other
// namespaces) are logged through engine::Debug and dropped; the link stays up. A WebSocket
// text frame that is not UTF-8 fails the link (RFC 6455) and the client reconnects.
//
// Lifetime: Close() and the destructor stop everything; no handler runs after Close()
// returns (callbacks already queued become no-ops). Connect may be called again after Close.
// The destructor joins the I/O thread, waiting at most a quarter second for an open link's
// goodbye (Socket.IO disconnect and WebSocket close) to go out.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class SocketIOClient {
 public:
  using Query = std::map<std::string, std::string>;
  // Receives the event's arguments after its name, as a JSON array: for a server emit of
  // ("sc_init_session", {...}) `args` is [{...}].
  using EventHandler = std::function<void(const nlohmann::json& args)>;

  struct Options {
    bool reconnection = true;
    int32_t reconnectionAttempts = -1;                     // -1: unlimited
    std::chrono::milliseconds reconnectionDelay{1000};     // first delay
    std::chrono::milliseconds reconnectionDelayMax{5000};  // cap of the doubling delays
    double randomizationFactor = 0.5;                      // in [0, 1]
    // One attempt (TCP, TLS, upgrade, Engine.IO open, Socket.IO connect) must finish within this.
    std::chrono::milliseconds timeout{20000};
    // wss:// only: verify the server's certificate and name (system roots, plus `caFile`).
    bool verifyPeer = true;
    std::string caFile;
  };

  SocketIOClient();
  explicit SocketIOClient(const Options& options);
  ~SocketIOClient();
  SocketIOClient(const SocketIOClient&) = delete;
  SocketIOClient& operator=(const SocketIOClient&) = delete;

  // Opens the link to `url` (http, https, ws or wss; "http://127.0.0.1:12244/publish/").
  // `path` is the Socket.IO path of the server; empty takes the URL's path, and "/socket.io/"
  // when the URL has none; a trailing slash is added. Query parameters of the URL and `query`
  // (which wins) go out with EIO=4 and transport=websocket. An active link is closed first,
  // without handlers. Returns false, with a log line, for a malformed URL.
  bool Connect(const std::string& url, const std::string& path = "", const Query& query = {});
  // Replaces the query parameters (not EIO and transport) of the next connection attempt; the
  // current link is not touched. Typical use: add "session" = Id() in OnConnect.
  void SetQuery(const Query& query);
  void SetQueryParameter(const std::string& key, const std::string& value);
  const Query& GetQuery() const { return query; }

  // Sends the event `name` with the one argument `data`. Returns false, with a log line, and
  // drops the event when the client is not connected, the name is empty or reserved
  // ("connect", "disconnect", ...), `data` holds text that is not UTF-8, or the packet is
  // longer than the server's limit. True means the event was handed to the I/O thread: it can
  // still be lost if the link drops meanwhile (that is logged too). The caller decides about
  // queueing. Emits are gathered: the I/O thread sends all that arrived while it was busy in
  // one write.
  bool Emit(const std::string& name, const nlohmann::json& data);
  // As Emit, with any number of arguments: `args` must be a JSON array.
  bool EmitArgs(const std::string& name, const nlohmann::json& args);

  // How an acknowledged emit ended: the peer acknowledged it (with its answer's arguments), or
  // `timeout` passed with the link still up and no acknowledgement (a peer that gives none).
  // When the link drops first, the handler never runs: the caller learns of it from
  // OnDisconnect and decides about sending again.
  enum class AckResult { Acked, TimedOut };
  using AckHandler = std::function<void(AckResult result, const nlohmann::json& args)>;
  // As Emit, asking the peer for a Socket.IO acknowledgement. Returns false (and the handler
  // never runs) when Emit would.
  bool EmitWithAck(const std::string& name, const nlohmann::json& data,
                   std::chrono::milliseconds timeout, AckHandler onAck);

  // Leaves: sends the Socket.IO disconnect and closes the WebSocket, stops reconnecting.
  // Raises OnDisconnect("io client disconnect") before returning when connected.
  void Close();

  // Main-thread view, updated just before OnConnect / OnDisconnect run.
  bool IsConnected() const;
  // The Socket.IO socket id of the current connection; empty while not connected.
  const std::string& Id() const;

  // One handler per event name (a later call replaces it; nullptr removes it).
  void On(const std::string& event, EventHandler handler);
  void OnConnect(std::function<void()> handler);
  void OnDisconnect(std::function<void(const std::string& reason)> handler);
  void OnConnectError(std::function<void(const std::string& message)> handler);
  void OnReconnectAttempt(std::function<void(int32_t attempt)> handler);
  void OnReconnecting(std::function<void(int32_t attempt)> handler);
  void OnReconnect(std::function<void(int32_t attempt)> handler);
  void OnReconnectError(std::function<void(const std::string& message)> handler);
  void OnReconnectFailed(std::function<void()> handler);

 private:
  struct Handlers;
  struct Link;
  bool Send(const std::string& name, const nlohmann::json* args, size_t count, int64_t ackId);
  Query query;
  std::shared_ptr<Handlers> handlers;  // main thread; shared with queued callbacks
  std::unique_ptr<Link> link;          // the I/O side
};

}  // namespace engine
