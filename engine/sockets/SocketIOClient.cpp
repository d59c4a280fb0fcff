/*
 * Runs a Socket.IO session over one WebSocket, split between the main thread and an I/O thread.
 * The public methods work on Handlers on the main thread and post jobs to Link, which owns the
 * socket, the timers and the phase of the connection. An emit is encoded on the main thread,
 * appended to a locked frame buffer and written out by Flush; received frames go through OnFrame
 * and come back as callbacks queued by Raise. Two counters filter out late work: `generation`
 * marks the Connect or Close a main-thread callback belongs to, `attempt` the WebSocket and timers
 * an I/O callback belongs to.
 */
#include "engine/sockets/SocketIOClient.h"

#include <atomic>
#include <boost/asio/steady_timer.hpp>
#include <cassert>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/MainThread.h"
#include "engine/sockets/IoThread.h"
#include "engine/sockets/ReconnectBackoff.h"
#include "engine/sockets/SocketIOPacket.h"
#include "engine/sockets/SocketUrl.h"
#include "engine/sockets/WebSocketClient.h"

namespace engine {

namespace asio = boost::asio;
using Json = nlohmann::json;
using std::chrono::milliseconds;

namespace {

constexpr milliseconds kCloseGrace{250};  // the destructor's wait for a polite goodbye

// Keeps log lines short: 80 bytes pass unchanged, 81 become the first 80 plus three dots.
std::string Shorten(const std::string& text) {
  return text.size() <= 80 ? text : text.substr(0, 80) + "...";
}

// Callbacks never log directly: the log is main-thread only.
void LogFromIo(LogType type, std::string line) {
  MainThread::Post([type, line = std::move(line)] {
    if (type == LogType::Log)
      Debug::Log("SocketIO: " + line);
    else
      Debug::LogWarning("SocketIO: " + line);
  });
}

}  // namespace

// Main-thread state, shared with the callbacks queued for the main thread so that they can
// tell whether their client still exists (alive) and still wants them (generation).
struct SocketIOClient::Handlers {
  bool alive = true;
  uint64_t generation = 0;  // bumped by Connect and Close: older callbacks are no-ops
  bool connected = false;
  std::string id;
  std::map<std::string, EventHandler> events;
  // Emits waiting for their acknowledgement, by ack id; cleared when the link drops.
  std::map<int64_t, AckHandler> acks;
  // Not reset on a new link, so a late answer or timer from an earlier link cannot match a newer
  // emit's id.
  int64_t nextAckId = 0;
  SocketIOPacket::Encoder encoder;  // every emit's packet, in one reused buffer
  std::function<void()> onConnect;
  std::function<void(const std::string&)> onDisconnect;
  std::function<void(const std::string&)> onConnectError;
  std::function<void(int32_t)> onReconnectAttempt;
  std::function<void(int32_t)> onReconnecting;
  std::function<void(int32_t)> onReconnect;
  std::function<void(const std::string&)> onReconnectError;
  std::function<void()> onReconnectFailed;
};

// The I/O side. Everything below `thread` is touched on the I/O thread only (after
// construction), so it needs no lock.
struct SocketIOClient::Link {
  // An attempt runs Opening, Handshaking, Connected. A lost link or failed attempt goes to Waiting
  // when a reconnection is planned, otherwise back to Idle.
  enum class Phase {
    Idle,         // nothing open, nothing planned
    Opening,      // WebSocket opening, waiting for the Engine.IO open packet
    Handshaking,  // "40" sent, waiting for the connect answer
    Connected,
    Waiting,  // reconnect delay running
  };

  // Being first also means it is constructed before the timers below, whose constructors need its
  // context.
  IoThread thread;  // first member: destroyed last, after the objects that use its context
  const Options options;
  const std::shared_ptr<Handlers> handlers;  // only copied into posted callbacks here

  Phase phase = Phase::Idle;
  // The main thread's generation as of the last Start or Close job that ran here. It trails
  // Handlers::generation while such a job is still queued, and callbacks raised in that gap are
  // dropped.
  uint64_t generation = 0;
  uint64_t attempt = 0;  // identifies the current WebSocket and timers; stale events are ignored
  SocketUrl base;        // scheme, host, port and Socket.IO path
  Query query;
  std::unique_ptr<WebSocketClient> ws;
  asio::steady_timer connectTimer;
  asio::steady_timer pingTimer;
  asio::steady_timer reconnectTimer;
  // One per emit waiting for its acknowledgement (cancelled with the link).
  std::map<int64_t, std::unique_ptr<asio::steady_timer>> ackTimers;
  ReconnectBackoff backoff;
  bool reconnecting = false;  // the current attempt is a reconnection
  milliseconds pingInterval{25000};
  milliseconds pingTimeout{20000};
  // Must be empty when Flush begins, because the swap there gives its content to outFrames.
  std::string batch;  // the frames being handed to the WebSocket

  // Emitted frames wait here for the I/O thread, which takes all of them at once; an emit
  // wakes it only when no hand-over is pending already.
  std::mutex outMutex;
  std::string outFrames;     // guarded by outMutex
  size_t outEvents = 0;      // guarded by outMutex
  bool flushPosted = false;  // guarded by outMutex
  // The server's limit for one packet (0: none), read by emits on the main thread.
  std::atomic<int64_t> maxPayload{0};

  Link(const Options& options, std::shared_ptr<Handlers> handlers)
      : options(options),
        handlers(std::move(handlers)),
        connectTimer(thread.Context()),
        pingTimer(thread.Context()),
        reconnectTimer(thread.Context()),
        backoff(options.reconnectionDelay, options.reconnectionDelayMax,
                options.randomizationFactor) {}

  // Queues `f(Handlers&)` for the main thread, dropped there if the client is gone or has
  // been closed or reconnected elsewhere since.
  template <class F>
  void Raise(F f) {
    // The generation is captured now but compared on the main thread when the callback runs, so a
    // Close made in between still silences it. The shared pointer keeps the Handlers alive for
    // that check even after the client is destroyed.
    MainThread::Post([h = handlers, gen = generation, f = std::move(f)] {
      if (!h->alive || h->generation != gen) return;
      f(*h);
    });
  }

  void Start(uint64_t gen, const SocketUrl& url, const Query& q) {
    // A link still open from an earlier Connect is closed politely first. The new generation is
    // set afterwards, so it covers just what the new connection raises.
    Leave(true);
    generation = gen;
    base = url;
    query = q;
    backoff.Reset();
    reconnecting = false;
    StartAttempt();
  }

  // Opens a fresh WebSocket for the first connection and for each reconnection alike. The URL is
  // rebuilt from `base` and the current `query`, so a query changed by SetQuery shows up in the
  // next attempt.
  void StartAttempt() {
    DropLink();
    phase = Phase::Opening;
    // Taken after DropLink, which raises the counter. The callbacks below compare this copy with
    // `attempt` and do nothing once a later DropLink has moved on.
    const uint64_t a = attempt;
    SocketUrl url = base;
    url.query = query;
    // Set last, so these two override a query entry of the same name.
    url.query["EIO"] = "4";
    url.query["transport"] = "websocket";

    WebSocketClient::Options wsOptions;
    wsOptions.openTimeout = options.timeout;
    wsOptions.verifyPeer = options.verifyPeer;
    wsOptions.caFile = options.caFile;
    WebSocketClient::Handlers wsHandlers;
    wsHandlers.onText = [this, a](const std::string& text) {
      if (a == attempt) OnFrame(text);
    };
    wsHandlers.onBinary = [this, a](std::size_t bytes) {
      if (a == attempt) {
        LogFromIo(LogType::Warning, "dropped a binary frame of " + std::to_string(bytes) +
                                        " bytes (binary packets are not supported)");
      }
    };
    wsHandlers.onClosed = [this, a](bool clean, const std::string& detail) {
      if (a == attempt) LinkLost(clean ? "transport close" : "transport error", detail);
    };
    ws = std::make_unique<WebSocketClient>(thread, wsOptions, std::move(wsHandlers));

    // One deadline for the whole attempt up to the connect answer: a server that accepts the
    // WebSocket but never answers "40" fails here too. OnConnectPacket cancels it.
    connectTimer.expires_after(options.timeout);
    connectTimer.async_wait([this, a](const boost::system::error_code& ec) {
      if (ec || a != attempt || (phase != Phase::Opening && phase != Phase::Handshaking)) return;
      LinkLost("timeout",
               "no connection within " + std::to_string(options.timeout.count()) + " ms");
    });
    ws->Open(url.WebSocketUrl());
  }

  // Forgets the current WebSocket and its timers without a word to anyone.
  void DropLink() {
    // Cancelling a timer cannot recall a completion that is already queued with success; the
    // raised counter makes such a completion a no-op. The phase is left alone, so callers set the
    // next one themselves.
    ++attempt;
    connectTimer.cancel();
    pingTimer.cancel();
    reconnectTimer.cancel();
    ackTimers.clear();
    if (ws) {
      ws->Abort();
      ws.reset();
    }
  }

  // Ends the link on our side: politely ("41", close frame) when `polite` and connected.
  void Leave(bool polite) {
    // Before the connect answer there is no session to say goodbye to, so in other phases the
    // socket is simply aborted by DropLink. Resetting `ws` here keeps DropLink from aborting the
    // close just begun.
    if (polite && phase == Phase::Connected && ws) {
      ws->Send("41");
      ws->Close(1000);
      ws.reset();  // the close completes in the background, its handlers are gone
    }
    DropLink();
    phase = Phase::Idle;
    reconnecting = false;
    backoff.Reset();
  }

  // Common end for closed sockets, timeouts and a server's Engine.IO close. A link that was
  // connected reports onDisconnect; one still opening or handshaking counts as a failed attempt
  // and reports onConnectError instead.
  void LinkLost(const std::string& reason, const std::string& detail) {
    // With nothing open there is nothing to lose, so a second report of the same loss does not
    // schedule a second reconnection.
    if (phase == Phase::Idle || phase == Phase::Waiting) return;
    const Phase was = phase;
    DropLink();
    if (was == Phase::Connected) {
      LogFromIo(LogType::Log, "disconnected (" + reason + ": " + detail + ")");
      Raise([reason](Handlers& h) {
        h.connected = false;
        h.id.clear();
        // Waiting acknowledgement handlers are discarded without being called: a caller learns of
        // the loss from onDisconnect, not from its AckHandler.
        h.acks.clear();
        if (auto cb = h.onDisconnect) cb(reason);
      });
      if (options.reconnection)
        ScheduleReconnect();
      else
        phase = Phase::Idle;
      return;
    }
    AttemptFailed(reason + ": " + detail);
  }

  // onConnectError is raised for a failed first connection and for a failed reconnection; the
  // latter raises onReconnectError as well. The first connection is retried too when reconnection
  // is on.
  void AttemptFailed(const std::string& message) {
    Raise([message](Handlers& h) {
      if (auto cb = h.onConnectError) cb(message);
    });
    if (reconnecting) {
      Raise([message](Handlers& h) {
        if (auto cb = h.onReconnectError) cb(message);
      });
    }
    if (options.reconnection)
      ScheduleReconnect();
    else
      Leave(false);
  }

  void ScheduleReconnect() {
    // A negative limit means no limit, and 0 gives up at once. Attempts counts planned
    // reconnections and not the first connection: with a limit of 3, the third failed reconnection
    // finds 3 >= 3 and ends in onReconnectFailed.
    if (options.reconnectionAttempts >= 0 && backoff.Attempts() >= options.reconnectionAttempts) {
      LogFromIo(LogType::Warning,
                "gave up reconnecting after " + std::to_string(backoff.Attempts()) + " attempts");
      Raise([](Handlers& h) {
        if (auto cb = h.onReconnectFailed) cb();
      });
      Leave(false);
      return;
    }
    // Next also counts the attempt, so the callbacks below report 1 for the first reconnection.
    const milliseconds delay = backoff.Next();
    DropLink();
    phase = Phase::Waiting;
    // Must follow DropLink: a number taken before it would already be stale, and the timer would
    // ignore its own expiry.
    const uint64_t a = attempt;
    reconnectTimer.expires_after(delay);
    reconnectTimer.async_wait([this, a](const boost::system::error_code& ec) {
      if (ec || a != attempt || phase != Phase::Waiting) return;
      reconnecting = true;
      const int32_t n = backoff.Attempts();
      Raise([n](Handlers& h) {
        if (auto cb = h.onReconnectAttempt) cb(n);
      });
      // Raised apart from onReconnectAttempt, so each checks the generation again: a Close inside
      // the first callback suppresses the second.
      Raise([n](Handlers& h) {
        if (auto cb = h.onReconnecting) cb(n);
      });
      StartAttempt();
    });
  }

  // Watches for a silent server. Started by the open packet and restarted by each accepted ping;
  // setting a new expiry cancels the earlier wait, which then ends with an error code. With the
  // initial 25000 and 20000 ms the limit is 45000 ms.
  void ResetPingTimer() {
    const uint64_t a = attempt;
    const milliseconds limit = pingInterval + pingTimeout;
    pingTimer.expires_after(limit);
    pingTimer.async_wait([this, a, limit](const boost::system::error_code& ec) {
      if (ec || a != attempt) return;
      LinkLost("ping timeout",
               "no ping from the server within " + std::to_string(limit.count()) + " ms");
    });
  }

  // Sorts one text frame by its Engine.IO type. A malformed or unexpected frame is logged and
  // dropped while the link stays up.
  void OnFrame(const std::string& text) {
    std::string error;
    auto packet = SocketIOPacket::Parse(text, &error);
    if (!packet) {
      LogFromIo(LogType::Warning,
                "dropped a malformed frame (" + error + "): \"" + Shorten(text) + "\"");
      return;
    }
    switch (packet->engineType) {
      case EngineIOType::Open:
        OnOpenPacket(*packet);
        break;
      case EngineIOType::Close:
        LinkLost("transport close", "the server closed the Engine.IO session");
        break;
      case EngineIOType::Ping:
        if (phase != Phase::Handshaking && phase != Phase::Connected) {
          LogFromIo(LogType::Warning, "dropped a ping before the open packet");
          break;
        }
        // Engine.IO pong, the answer to the server's ping.
        ws->Send("3");
        ResetPingTimer();
        break;
      case EngineIOType::Message:
        OnSocketPacket(*packet);
        break;
      case EngineIOType::Noop:
        break;
      case EngineIOType::Pong:
      case EngineIOType::Upgrade:
        LogFromIo(LogType::Warning,
                  "dropped an unexpected Engine.IO packet: \"" + Shorten(text) + "\"");
        break;
    }
  }

  // The server's intervals have to be stored before ResetPingTimer reads them. The "40" then asks
  // for the default namespace, and the answer arrives in OnConnectPacket.
  void OnOpenPacket(const SocketIOPacket& packet) {
    if (phase != Phase::Opening) {
      LogFromIo(LogType::Warning, "dropped a second open packet");
      return;
    }
    pingInterval = milliseconds(packet.OpenPingIntervalMs());
    pingTimeout = milliseconds(packet.OpenPingTimeoutMs());
    // Relaxed order is enough: emits need just the number, and no other data is published through
    // it.
    maxPayload.store(packet.OpenMaxPayload(), std::memory_order_relaxed);
    phase = Phase::Handshaking;
    ResetPingTimer();
    ws->Send("40");
  }

  void OnSocketPacket(const SocketIOPacket& packet) {
    if (packet.nsp != "/") {
      LogFromIo(LogType::Warning, "dropped a packet for namespace \"" + packet.nsp + "\"");
      return;
    }
    if (phase != Phase::Handshaking && phase != Phase::Connected) {
      LogFromIo(LogType::Warning, "dropped a Socket.IO packet before the open packet");
      return;
    }
    switch (packet.type) {
      case SocketIOType::Connect:
        OnConnectPacket(packet);
        break;
      // The server ended the session on purpose, so no reconnection follows even when the option
      // is on. During the handshake this counts as a failed connection, hence onConnectError in
      // place of onDisconnect.
      case SocketIOType::Disconnect: {
        const bool wasConnected = phase == Phase::Connected;
        LogFromIo(LogType::Log, "the server ended the session (io server disconnect)");
        // Close and reset come before Leave(false), whose DropLink would otherwise abort the
        // socket and cut off the close frame.
        if (ws) ws->Close(1000);
        ws.reset();
        Leave(false);
        Raise([wasConnected](Handlers& h) {
          h.connected = false;
          h.id.clear();
          h.acks.clear();
          if (wasConnected) {
            if (auto cb = h.onDisconnect) cb("io server disconnect");
          } else if (auto cb = h.onConnectError) {
            cb("io server disconnect");
          }
        });
        break;
      }
      case SocketIOType::Event: {
        if (phase != Phase::Connected) {
          LogFromIo(LogType::Warning,
                    "dropped an event before the connect answer: \"" + packet.EventName() + "\"");
          break;
        }
        Raise([name = packet.EventName(), args = packet.EventArgs()](Handlers& h) {
          auto it = h.events.find(name);
          if (it == h.events.end() || !it->second) return;
          // Copied before the call, since the handler may replace or remove itself through On
          // while it runs.
          EventHandler cb = it->second;
          cb(args);
        });
        break;
      }
      case SocketIOType::Ack: {
        if (!packet.ackId) {
          LogFromIo(LogType::Warning, "dropped an ack without an id");
          break;
        }
        Raise([id = *packet.ackId, args = packet.data](Handlers& h) {
          auto it = h.acks.find(id);
          if (it == h.acks.end()) {
            Debug::LogWarning("SocketIO: dropped an ack for no waiting emit (id " +
                              std::to_string(id) + ")");
            return;
          }
          // Taken out of the map before the call, so the handler runs at most once and may itself
          // emit with an acknowledgement, which changes the map.
          AckHandler cb = std::move(it->second);
          h.acks.erase(it);
          if (cb) cb(AckResult::Acked, args);
        });
        break;
      }
      case SocketIOType::ConnectError: {
        if (phase == Phase::Connected) {
          LogFromIo(LogType::Warning, "dropped a connect error while connected");
          break;
        }
        std::string message = packet.data.is_string()
                                  ? packet.data.get<std::string>()
                                  : packet.data.value("message", packet.data.dump());
        LogFromIo(LogType::Warning, "the server refused the connection: " + message);
        // A refusal is final: the phase goes back to Idle and no reconnection is planned, unlike a
        // timeout or a lost socket.
        Leave(false);
        Raise([message](Handlers& h) {
          if (auto cb = h.onConnectError) cb(message);
        });
        break;
      }
      case SocketIOType::BinaryEvent:
      case SocketIOType::BinaryAck:
        LogFromIo(LogType::Warning, "dropped a binary packet (binary packets are not supported)");
        break;
    }
  }

  // Completes the handshake. On a reconnection onReconnect is raised ahead of onConnect, while
  // `connected` and the id are still unset; they change in the callback that runs onConnect.
  void OnConnectPacket(const SocketIOPacket& packet) {
    if (phase == Phase::Connected) {
      LogFromIo(LogType::Warning, "dropped a second connect packet");
      return;
    }
    // The checks run left to right: `contains` needs an object, and indexing a const JSON object
    // needs the key to exist.
    if (!packet.data.is_object() || !packet.data.contains("sid") ||
        !packet.data["sid"].is_string()) {
      DropLink();
      AttemptFailed("connect answer without a socket id");
      return;
    }
    connectTimer.cancel();
    phase = Phase::Connected;
    const std::string sid = packet.data["sid"].get<std::string>();
    if (reconnecting) {
      // Read before Reset, which would turn the reported number into 0.
      const int32_t n = backoff.Attempts();
      backoff.Reset();
      reconnecting = false;
      Raise([n](Handlers& h) {
        if (auto cb = h.onReconnect) cb(n);
      });
    }
    LogFromIo(LogType::Log, "connected, socket id " + sid);
    Raise([sid](Handlers& h) {
      h.connected = true;
      h.id = sid;
      if (auto cb = h.onConnect) cb();
    });
  }

  // Main thread: queues one packet as a WebSocket frame.
  void Push(std::string_view packet) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(outMutex);
      WebSocketClient::AppendTextFrame(outFrames, packet);
      ++outEvents;
      wake = !flushPosted;
      flushPosted = true;
    }
    // Posted after the lock is released. Of many emits in a row the first one posts and the rest
    // add their frames to the same hand-over.
    if (wake) thread.Post([this] { Flush(); });
  }

  // I/O thread: hands every queued frame to the WebSocket, which sends them in one write.
  void Flush() {
    size_t events = 0;
    {
      // The flag is cleared under the same lock as the swap. A frame is thus either in this batch
      // or pushed later by an emit that sees false and posts another Flush, so none is left
      // waiting without a wake-up.
      std::lock_guard<std::mutex> lock(outMutex);
      batch.swap(outFrames);
      events = outEvents;
      outEvents = 0;
      flushPosted = false;
    }
    if (batch.empty()) return;
    // The main thread learns of a lost link a little later than this thread, so emits made in
    // between end up here.
    if (phase != Phase::Connected || !ws) {
      LogFromIo(LogType::Warning, "link down, dropped " + std::to_string(events) +
                                      (events == 1 ? " event" : " events"));
      batch.clear();
      return;
    }
    ws->SendFrames(batch);
  }

  // After an emit that waits for its acknowledgement: past `timeout` with no answer and the
  // link still up, its handler hears so.
  void ArmAckTimer(uint64_t gen, int64_t ackId, milliseconds timeout) {
    // The link may have dropped between the emit and this job. No timer is needed then, as the
    // callback for the loss clears the handler. A timeout of zero or less waits until an answer or
    // the end of the link.
    if (gen != generation || phase != Phase::Connected || timeout.count() <= 0) return;
    auto& timer = ackTimers[ackId];
    timer = std::make_unique<asio::steady_timer>(thread.Context());
    timer->expires_after(timeout);
    timer->async_wait([this, ackId](const boost::system::error_code& ec) {
      if (ec) return;
      ackTimers.erase(ackId);
      Raise([ackId](Handlers& h) {
        // An answer does not stop its timer; the timer later finds no handler here and does
        // nothing.
        auto it = h.acks.find(ackId);
        if (it == h.acks.end() || !h.connected) return;
        AckHandler cb = std::move(it->second);
        h.acks.erase(it);
        if (cb) cb(AckResult::TimedOut, Json::array());
      });
    });
  }
};

SocketIOClient::SocketIOClient() : SocketIOClient(Options{}) {}

// Handlers exist before the Link, which takes a shared copy and starts the I/O thread while it is
// constructed. Nothing connects until Connect is called.
SocketIOClient::SocketIOClient(const Options& options) : handlers(std::make_shared<Handlers>()) {
  assert(options.reconnectionDelay.count() >= 0 &&
         options.reconnectionDelayMax >= options.reconnectionDelay &&
         "SocketIOClient: reconnectionDelayMax must be at least reconnectionDelay");
  assert(options.randomizationFactor >= 0.0 && options.randomizationFactor <= 1.0 &&
         "SocketIOClient: randomizationFactor must lie in [0, 1]");
  assert(options.timeout.count() > 0 &&
         "SocketIOClient: a zero connect timeout fails every attempt");
  link = std::make_unique<Link>(options, handlers);
}

SocketIOClient::~SocketIOClient() {
  // Silences callbacks still queued for the main thread. The flag is a plain bool read there, so
  // the client has to be destroyed on the main thread.
  handlers->alive = false;
  Link* l = link.get();
  l->thread.Post([l] { l->Leave(true); });
  // Joins the I/O thread before `link` is freed, so jobs holding the raw pointer `l` do not
  // outlive it.
  l->thread.Stop(kCloseGrace);
}

// True means that the attempt was queued; its outcome comes through the callbacks. A URL that does
// not parse returns false and leaves the current link untouched.
bool SocketIOClient::Connect(const std::string& url, const std::string& path, const Query& extra) {
  std::string error;
  auto parsed = SocketUrl::Parse(url, &error);
  if (!parsed) {
    Debug::LogError("SocketIO: cannot connect to \"" + url + "\": " + error);
    return false;
  }
  // An explicit path wins over the URL's own, and "/socket.io/" is used when neither names one.
  // The steps below leave one slash at each end: "chat//" becomes "/chat/", while "/" stays as it
  // is.
  std::string p = !path.empty()                                   ? path
                  : (parsed->path.empty() || parsed->path == "/") ? "/socket.io/"
                                                                  : parsed->path;
  if (p.front() != '/') p.insert(p.begin(), '/');
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  if (p != "/") p += '/';
  parsed->path = p;

  Query merged = parsed->query;
  // `extra` wins over a parameter of the same name in the URL. The result replaces the stored
  // query, including what SetQuery put there before.
  for (const auto& [key, value] : extra) merged[key] = value;
  merged.erase("EIO");
  merged.erase("transport");
  parsed->query.clear();
  query = merged;

  const bool wasConnected = handlers->connected;
  // Raised before the job is posted, so callbacks of the old link are ignored from here on. That
  // link therefore gets no onDisconnect, just the log line below.
  const uint64_t gen = ++handlers->generation;
  handlers->connected = false;
  handlers->id.clear();
  handlers->acks.clear();
  if (wasConnected) Debug::Log("SocketIO: Connect on an open link, closing it first");
  Link* l = link.get();
  l->thread.Post([l, gen, url = *parsed, merged] { l->Start(gen, url, merged); });
  return true;
}

// An open link keeps the URL it was opened with; the new query applies from the next reconnection.
void SocketIOClient::SetQuery(const Query& q) {
  query = q;
  query.erase("EIO");
  query.erase("transport");
  Link* l = link.get();
  l->thread.Post([l, q = query] { l->query = q; });
}

void SocketIOClient::SetQueryParameter(const std::string& key, const std::string& value) {
  Query q = query;
  q[key] = value;
  SetQuery(q);
}

bool SocketIOClient::Emit(const std::string& name, const nlohmann::json& data) {
  return Send(name, &data, 1, -1);
}

bool SocketIOClient::EmitArgs(const std::string& name, const nlohmann::json& args) {
  assert(args.is_array() &&
         "SocketIOClient::EmitArgs: args must be a JSON array (use Emit for one value)");
  // Where asserts are compiled out, a value that is no array is sent as the single argument.
  if (!args.is_array()) return Send(name, &args, 1, -1);
  const auto& list = args.get_ref<const Json::array_t&>();
  return Send(name, list.data(), list.size(), -1);
}

bool SocketIOClient::EmitWithAck(const std::string& name, const nlohmann::json& data,
                                 std::chrono::milliseconds timeout, AckHandler onAck) {
  const int64_t id = handlers->nextAckId;
  // The id is used up only when Send succeeds. Adding the handler after Send is early enough,
  // because an answer reaches `acks` through a callback queued for this same thread.
  if (!Send(name, &data, 1, id)) return false;
  ++handlers->nextAckId;
  handlers->acks[id] = std::move(onAck);
  Link* l = link.get();
  // Posted after the frame's Flush, so the timeout starts once the frame has been handed over.
  l->thread.Post([l, gen = handlers->generation, id, timeout] {
    l->ArmAckTimer(gen, id, milliseconds(timeout.count()));
  });
  return true;
}

// Common path of the emit methods; plain emits pass -1 as ackId. True means queued, not delivered:
// the link can still drop before the frame is written. Nothing is buffered for a later connection.
bool SocketIOClient::Send(const std::string& name, const nlohmann::json* args, size_t count,
                          int64_t ackId) {
  if (name.empty() || SocketIOPacket::IsReservedEventName(name)) {
    Debug::LogError("SocketIO: refused to emit the reserved or empty event name \"" + name + "\"");
    return false;
  }
  if (!handlers->connected) {
    Debug::LogWarning("SocketIO: not connected, dropped event \"" + name + "\"");
    return false;
  }
  // Points into the encoder's reused buffer and is valid until the next emit; Push appends the
  // packet to outFrames before that.
  const std::string* packet = nullptr;
  try {
    packet = &handlers->encoder.Event(name, args, count, ackId);
  } catch (const nlohmann::json::exception& e) {
    Debug::LogError("SocketIO: cannot encode event \"" + name + "\": " + e.what());
    return false;
  }
  const int64_t limit = link->maxPayload.load(std::memory_order_relaxed);
  // A packet exactly as large as the limit still passes, and a limit of 0 turns the check off.
  if (limit > 0 && static_cast<int64_t>(packet->size()) > limit) {
    Debug::LogWarning("SocketIO: dropped event \"" + name +
                      "\": " + std::to_string(packet->size()) +
                      " bytes, over the server's limit of " + std::to_string(limit));
    return false;
  }
  link->Push(*packet);
  return true;
}

void SocketIOClient::Close() {
  const bool wasConnected = handlers->connected;
  const uint64_t gen = ++handlers->generation;
  handlers->connected = false;
  handlers->id.clear();
  handlers->acks.clear();
  Link* l = link.get();
  // Jobs run in posting order, so emits made before Close are handed over before the goodbye.
  l->thread.Post([l, gen] {
    l->Leave(true);
    l->generation = gen;
  });
  if (wasConnected) {
    // Called directly, before Close returns, and from a copy because the handler may replace
    // itself. State is already cleared, so it may call Connect.
    if (auto cb = handlers->onDisconnect) cb("io client disconnect");
  }
}

// Follows the callbacks run on the main thread, so it can still say true for a moment after the
// link has dropped.
bool SocketIOClient::IsConnected() const { return handlers->connected; }
const std::string& SocketIOClient::Id() const { return handlers->id; }

// One handler per event name: a second call replaces the first, and an empty handler removes the
// entry.
void SocketIOClient::On(const std::string& event, EventHandler handler) {
  if (handler)
    handlers->events[event] = std::move(handler);
  else
    handlers->events.erase(event);
}
void SocketIOClient::OnConnect(std::function<void()> h) { handlers->onConnect = std::move(h); }
void SocketIOClient::OnDisconnect(std::function<void(const std::string&)> h) {
  handlers->onDisconnect = std::move(h);
}
void SocketIOClient::OnConnectError(std::function<void(const std::string&)> h) {
  handlers->onConnectError = std::move(h);
}
void SocketIOClient::OnReconnectAttempt(std::function<void(int32_t)> h) {
  handlers->onReconnectAttempt = std::move(h);
}
void SocketIOClient::OnReconnecting(std::function<void(int32_t)> h) {
  handlers->onReconnecting = std::move(h);
}
void SocketIOClient::OnReconnect(std::function<void(int32_t)> h) {
  handlers->onReconnect = std::move(h);
}
void SocketIOClient::OnReconnectError(std::function<void(const std::string&)> h) {
  handlers->onReconnectError = std::move(h);
}
void SocketIOClient::OnReconnectFailed(std::function<void()> h) {
  handlers->onReconnectFailed = std::move(h);
}

}  // namespace engine
