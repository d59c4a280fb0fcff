#pragma once
// One WebSocket connection (ws:// or wss://) on Boost.Beast, run on an IoThread.
//
// Contract:
// - Every handler runs on the I/O thread, never on the main thread: this is the transport
//   under SocketIOClient, not an API for game code.
// - Open, Send, Close and Abort may be called from any thread; they take effect on the I/O
//   thread in call order. A client opens once; make a new one to connect again.
// - onClosed runs exactly once after Open, whatever ends the connection (failure to connect,
//   peer close, error, Close), unless Abort came first. No handler runs after onClosed.
// - Abort called on the I/O thread guarantees that no handler runs after it returns.
// - Destroy the client on the I/O thread (or once the IoThread has stopped): no handler runs
//   after that, and an open connection is closed as Close would, in the background. The
//   IoThread must outlive the client.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class IoThread;

class WebSocketClient {
 public:
  struct Handlers {
    std::function<void()> onOpen;                     // upgrade accepted
    std::function<void(std::string text)> onText;     // one whole text message
    std::function<void(std::size_t bytes)> onBinary;  // one whole binary message (dropped)
    // `clean`: closed by a close frame, the peer hanging up or our Close; false for failures
    // (connect refused, TLS, timeout, protocol error). `detail` says what happened.
    std::function<void(bool clean, std::string detail)> onClosed;
  };
  struct Options {
    // TCP connect plus TLS plus upgrade must finish within this.
    std::chrono::milliseconds openTimeout{20000};
    // wss only: check the server certificate and host name against the system's trusted
    // roots (plus `caFile`, a PEM file, when not empty).
    bool verifyPeer = true;
    std::string caFile;
    // Longer messages fail the connection (the peer is broken or hostile).
    std::size_t maxMessageBytes = 16u << 20;
  };

  WebSocketClient(IoThread& io, Options options, Handlers handlers);
  ~WebSocketClient();  // NOLINT(bugprone-exception-escape): see the definition
  WebSocketClient(const WebSocketClient&) = delete;
  WebSocketClient& operator=(const WebSocketClient&) = delete;

  // `url`: ws://host:port/target?query or wss:// (http:// and https:// are taken as ws and wss).
  // A malformed URL ends in onClosed(false, reason).
  void Open(const std::string& url);
  // Queues one text message; messages go out in order once the link is open. Dropped once
  // Close or Abort was called or the link has ended.
  void Send(std::string text);
  // As Send for every text frame in `frames`, made by AppendTextFrame: they go out with one
  // write (with whatever else is queued). I/O thread only; `frames` is left empty, its
  // capacity possibly swapped for another buffer's.
  void SendFrames(std::string& frames);
  // Appends `text` to `out` as one masked client text frame (any thread).
  static void AppendTextFrame(std::string& out, std::string_view text);
  // Sends what is queued, then the close frame with `code`, then onClosed(true, ...).
  void Close(uint16_t code = 1000);
  // Drops the connection now, without a close frame and without onClosed.
  void Abort();

 private:
  struct Impl;
  std::shared_ptr<Impl> impl;
};

}  // namespace engine
