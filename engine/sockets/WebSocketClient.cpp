#include "engine/sockets/WebSocketClient.h"

#include <openssl/rand.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cassert>
#include <cstring>
#include <optional>
#include <random>

#include "engine/sockets/IoThread.h"
#include "engine/sockets/SocketUrl.h"
#include "engine/sockets/WriteBatchStream.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using ErrorCode = beast::error_code;
// Beast reads frames and writes the control frames; data frames are made here and go out,
// many to a write, through the batching layer that also carries Beast's writes.
using PlainBatch = WriteBatchStream<beast::tcp_stream>;
using TlsBatch = WriteBatchStream<beast::ssl_stream<beast::tcp_stream>>;
using PlainStream = websocket::stream<PlainBatch>;
using TlsStream = websocket::stream<TlsBatch>;

// Frame masks must not be predictable (RFC 6455 10.3): drawn from OpenSSL's generator, a few
// thousand at a time.
class MaskSource {
 public:
  uint32_t Next() {
    if (next == kKeys) Refill();
    return keys[next++];
  }

 private:
  static constexpr size_t kKeys = 1024;
  void Refill() {
    next = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(keys), sizeof(keys)) == 1) return;
    std::random_device device;  // OpenSSL could not seed itself: the system's source then
    for (uint32_t& key : keys) key = device();
  }
  uint32_t keys[kKeys];
  size_t next = kKeys;
};

// How long a peer that asked to close may take to hang up after our answer.
constexpr std::chrono::milliseconds kCloseWait{1000};

// Lives on the I/O thread; every async operation holds a reference, so it outlives its owner
// until the last completion has run.
struct WebSocketClient::Impl : std::enable_shared_from_this<WebSocketClient::Impl> {
  IoThread& io;
  Options options;
  Handlers handlers;
  tcp::resolver resolver;
  std::optional<asio::ssl::context> tls;
  std::unique_ptr<PlainStream> plain;
  std::unique_ptr<TlsStream> secure;
  beast::flat_buffer readBuffer;
  std::string early;    // frames sent before the upgrade finished
  std::string scratch;  // one frame on its way into the batch
  SocketUrl url;
  bool opened = false;      // upgrade done
  bool closing = false;     // Close asked: no more sends, close frame after the queued frames
  bool closeSent = false;   // async_close in flight
  bool finished = false;    // onClosed ran or Abort: nothing more is reported
  bool peerClosed = false;  // the peer's close frame arrived
  asio::steady_timer closeTimer;
  uint16_t closeCode = 1000;

  Impl(IoThread& io, Options options, Handlers handlers)
      : io(io),
        options(std::move(options)),
        handlers(std::move(handlers)),
        resolver(io.Context()),
        closeTimer(io.Context()) {}

  template <class F>
  void WithStream(F&& f) {
    if (secure)
      f(*secure);
    else if (plain)
      f(*plain);
  }

  template <class F>
  void WithBatch(F&& f) {
    if (secure)
      f(secure->next_layer());
    else if (plain)
      f(plain->next_layer());
  }

  beast::tcp_stream* Lowest() {
    if (secure) return &beast::get_lowest_layer(*secure);
    if (plain) return &beast::get_lowest_layer(*plain);
    return nullptr;
  }

  void Finish(bool clean, const std::string& detail) {
    if (finished) return;
    finished = true;
    resolver.cancel();
    closeTimer.cancel();
    if (beast::tcp_stream* s = Lowest()) {
      ErrorCode ignored;
      s->socket().shutdown(tcp::socket::shutdown_both, ignored);
      s->socket().close(ignored);
    }
    early.clear();
    Handlers h = std::move(handlers);
    handlers = {};
    if (h.onClosed) h.onClosed(clean, detail);
  }

  void Fail(const char* stage, const ErrorCode& ec) {
    // The peer closing or hanging up an open link is a clean end; anything else is a failure.
    bool clean =
        opened && (peerClosed || ec == websocket::error::closed || ec == asio::error::eof ||
                   ec == asio::error::connection_reset || ec == asio::ssl::error::stream_truncated);
    Finish(clean, std::string(stage) + ": " + ec.message());
  }

  void DoOpen(const std::string& text) {
    if (finished || plain || secure) return;
    std::string error;
    auto parsed = SocketUrl::Parse(text, &error);
    if (!parsed) {
      Finish(false, "bad URL \"" + text + "\": " + error);
      return;
    }
    url = *parsed;
    if (url.secure) {
      tls.emplace(asio::ssl::context::tls_client);
      ErrorCode ec;
      tls->set_default_verify_paths(ec);
      if (!options.caFile.empty()) {
        tls->load_verify_file(options.caFile, ec);
        if (ec) {
          Finish(false, "cannot load CA file \"" + options.caFile + "\": " + ec.message());
          return;
        }
      }
      tls->set_verify_mode(options.verifyPeer ? asio::ssl::verify_peer : asio::ssl::verify_none);
      secure = std::make_unique<TlsStream>(io.Context(), *tls);
      if (options.verifyPeer) {
        secure->next_layer().next_layer().set_verify_callback(
            asio::ssl::host_name_verification(url.host));
      }
      // SNI, for hosts that serve several names (not for IP addresses).
      ErrorCode addrError;
      asio::ip::make_address(url.host, addrError);
      if (addrError && !SSL_set_tlsext_host_name(secure->next_layer().next_layer().native_handle(),
                                                 url.host.c_str())) {
        Finish(false, "cannot set the TLS server name");
        return;
      }
    } else {
      plain = std::make_unique<PlainStream>(io.Context());
    }
    // The batch's sends hold this object; a failed send fails the link.
    WithBatch([&](auto& batch) {
      batch.SetOwner(weak_from_this(), [this](const ErrorCode& ec) {
        if (!finished) Fail("write", ec);
      });
    });
    WithStream([&](auto& ws) { ws.read_message_max(options.maxMessageBytes); });
    Lowest()->expires_after(options.openTimeout);
    resolver.async_resolve(
        url.host, std::to_string(url.port),
        [self = shared_from_this()](ErrorCode ec, const tcp::resolver::results_type& results) {
          self->OnResolved(ec, results);
        });
  }

  void OnResolved(ErrorCode ec, const tcp::resolver::results_type& results) {
    if (finished) return;
    if (ec) return Fail("resolve", ec);
    Lowest()->async_connect(
        results,
        [self = shared_from_this()](ErrorCode ec, const tcp::endpoint&) { self->OnConnected(ec); });
  }

  void OnConnected(ErrorCode ec) {
    if (finished) return;
    if (ec) return Fail("connect", ec);
    if (secure) {
      secure->next_layer().next_layer().async_handshake(
          asio::ssl::stream_base::client,
          [self = shared_from_this()](ErrorCode ec) { self->OnTlsDone(ec); });
    } else {
      OnTlsDone({});
    }
  }

  void OnTlsDone(ErrorCode ec) {
    if (finished) return;
    if (ec) return Fail("TLS handshake", ec);
    // From here the websocket stream keeps its own timeouts.
    Lowest()->expires_never();
    WithStream([&](auto& ws) {
      websocket::stream_base::timeout t{};
      t.handshake_timeout = options.openTimeout;
      t.idle_timeout = websocket::stream_base::none();
      t.keep_alive_pings = false;
      ws.set_option(t);
      ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set(beast::http::field::user_agent, "horde-engine-sockets");
      }));
      std::string target = url.path.empty() ? "/" : url.path;
      if (!url.query.empty()) target += "?" + SocketUrl::EncodeQuery(url.query);
      ws.async_handshake(url.HostHeader(), target,
                         [self = shared_from_this()](ErrorCode ec) { self->OnUpgraded(ec); });
    });
  }

  void OnUpgraded(ErrorCode ec) {
    if (finished) return;
    if (ec) return Fail("upgrade", ec);
    opened = true;
    WithStream([&](auto& ws) {
      // The stream lives in this object, so the callback never outlives it.
      ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
        if (kind == websocket::frame_type::close) OnPeerClose();
      });
    });
    // Handlers are called through copies: a handler may Abort or destroy this client.
    if (auto cb = handlers.onOpen) cb();
    if (finished) return;
    if (!early.empty()) WithBatch([&](auto& batch) { batch.Append(early); });
    DoRead();
    if (closing) DoCloseWhenFlushed();
  }

  // The stream answers a close frame itself and then waits for the peer to hang up. A peer
  // that waits for us instead would keep the link "open" for ever: after a short grace for
  // the answer to go out, we hang up.
  void OnPeerClose() {
    if (peerClosed) return;
    peerClosed = true;
    closeTimer.expires_after(kCloseWait);
    closeTimer.async_wait([self = shared_from_this()](ErrorCode ec) {
      if (ec || self->finished) return;
      self->Finish(true, "closed by the peer");
    });
  }

  void DoRead() {
    WithStream([&](auto& ws) {
      ws.async_read(readBuffer, [self = shared_from_this()](ErrorCode ec, std::size_t n) {
        self->OnRead(ec, n);
      });
    });
  }

  void OnRead(ErrorCode ec, std::size_t n) {
    if (finished) return;
    if (ec) return Fail("read", ec);
    bool text = false;
    WithStream([&](auto& ws) { text = ws.got_text(); });
    if (text) {
      std::string message = beast::buffers_to_string(readBuffer.data());
      readBuffer.consume(readBuffer.size());
      if (auto cb = handlers.onText) cb(std::move(message));
    } else {
      readBuffer.consume(readBuffer.size());
      if (auto cb = handlers.onBinary) cb(n);
    }
    if (finished) return;
    DoRead();
  }

  void DoSend(const std::string& text) {
    if (finished || closing) return;
    scratch.clear();
    AppendTextFrame(scratch, text);
    DoSendFrames(scratch);
  }

  void DoSendFrames(std::string& frames) {
    if (finished || closing) {
      frames.clear();
      return;
    }
    if (!opened) {
      early.append(frames);
      frames.clear();
      return;
    }
    WithBatch([&](auto& batch) { batch.Append(frames); });
  }

  void DoClose(uint16_t code) {
    if (finished || closing) return;
    closing = true;
    closeCode = code;
    if (!opened) {
      Finish(true, "closed before the link opened");
      return;
    }
    DoCloseWhenFlushed();
  }

  // The close frame goes into the batch after every frame queued before it.
  void DoCloseWhenFlushed() {
    if (finished || closeSent) return;
    closeSent = true;
    WithStream([&](auto& ws) {
      ws.async_close(websocket::close_reason(closeCode), [self = shared_from_this()](ErrorCode ec) {
        if (ec)
          self->Fail("close", ec);
        else
          self->Finish(true, "closed by us");
      });
    });
  }

  void DoAbort() {
    if (finished) return;
    handlers = {};
    Finish(false, "aborted");
  }

  template <class F>
  void Run(F&& work) {
    if (io.IsCurrentThread()) {
      work();
    } else {
      io.Post(std::forward<F>(work));
    }
  }
};

WebSocketClient::WebSocketClient(IoThread& io, Options options, Handlers handlers)
    : impl(std::make_shared<Impl>(io, std::move(options), std::move(handlers))) {}

// NOLINTNEXTLINE(bugprone-exception-escape): only an allocation failure, which ends the game anyway
WebSocketClient::~WebSocketClient() {
  if (impl->io.IsCurrentThread()) {
    impl->handlers = {};
    impl->DoClose(1000);
  } else {
    // The thread has stopped (or the owner broke the contract): just make sure nothing reports.
    impl->io.Post([impl = impl] {
      impl->handlers = {};
      impl->DoClose(1000);
    });
  }
}

void WebSocketClient::Open(const std::string& url) {
  impl->Run([impl = impl, url] { impl->DoOpen(url); });
}

void WebSocketClient::Send(std::string text) {
  impl->Run([impl = impl, text = std::move(text)] { impl->DoSend(text); });
}

void WebSocketClient::SendFrames(std::string& frames) {
  assert(impl->io.IsCurrentThread() && "WebSocketClient::SendFrames: I/O thread only");
  impl->DoSendFrames(frames);
}

void WebSocketClient::AppendTextFrame(std::string& out, std::string_view text) {
  thread_local MaskSource masks;
  const size_t n = text.size();
  char header[14];
  size_t h = 0;
  header[h++] = static_cast<char>(0x81);  // FIN, text
  if (n < 126) {
    header[h++] = static_cast<char>(0x80 | n);
  } else if (n <= 0xFFFF) {
    header[h++] = static_cast<char>(0x80 | 126);
    header[h++] = static_cast<char>(n >> 8);
    header[h++] = static_cast<char>(n & 0xFF);
  } else {
    header[h++] = static_cast<char>(0x80 | 127);
    for (int shift = 56; shift >= 0; shift -= 8)
      header[h++] = static_cast<char>((static_cast<uint64_t>(n) >> shift) & 0xFF);
  }
  const uint32_t key = masks.Next();
  std::memcpy(header + h, &key, 4);
  h += 4;
  const size_t start = out.size();
  out.resize(start + h + n);
  char* dst = out.data() + start;
  std::memcpy(dst, header, h);
  dst += h;
  // The key in memory order is the mask's byte order; eight bytes at a time, then the rest.
  unsigned char keyBytes[4];
  std::memcpy(keyBytes, &key, 4);
  uint64_t wide;
  unsigned char wideBytes[8];
  for (int i = 0; i < 8; ++i) wideBytes[i] = keyBytes[i % 4];
  std::memcpy(&wide, wideBytes, 8);
  const char* src = text.data();
  size_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, src + i, 8);
    word ^= wide;
    std::memcpy(dst + i, &word, 8);
  }
  for (; i < n; ++i) dst[i] = static_cast<char>(src[i] ^ static_cast<char>(keyBytes[i % 4]));
}

void WebSocketClient::Close(uint16_t code) {
  impl->Run([impl = impl, code] { impl->DoClose(code); });
}

void WebSocketClient::Abort() {
  impl->Run([impl = impl] { impl->DoAbort(); });
}

}  // namespace engine
