#pragma once
// A stream layer under the WebSocket stream that gathers every write and sends what gathered
// while the previous send was in flight as one write to the layer below. Beast's own writes
// (close frames, pong answers) come through async_write_some; frames built elsewhere come
// through Append. Both land in one byte queue, whole, in call order, so they never interleave.
//
// I/O thread only. `owner` keeps the stream alive while a send is in flight; `onError` hears
// the first failed send (later writes complete with that error).
#include <boost/asio/associated_executor.hpp>
#include <boost/asio/async_result.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/stream_traits.hpp>
#include <boost/beast/websocket/teardown.hpp>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

template <class NextLayer>
class WriteBatchStream {
 public:
  using executor_type = typename NextLayer::executor_type;
  using ErrorCode = boost::beast::error_code;

  template <class... Args>
  explicit WriteBatchStream(Args&&... args) : next(std::forward<Args>(args)...) {}

  NextLayer& next_layer() { return next; }
  const NextLayer& next_layer() const { return next; }
  executor_type get_executor() { return next.get_executor(); }

  void SetOwner(std::weak_ptr<void> keeper, std::function<void(const ErrorCode&)> failed) {
    owner = std::move(keeper);
    onError = std::move(failed);
  }

  // Whole frames, sent with whatever else is queued.
  void Append(std::string_view bytes) {
    queued.append(bytes.data(), bytes.size());
    Send();
  }
  // Takes the caller's bytes by swapping buffers when nothing is queued (no copy).
  void Append(std::string& bytes) {
    if (queued.empty())
      queued.swap(bytes);
    else
      queued.append(bytes);
    bytes.clear();
    Send();
  }
  // Bytes not yet handed to the layer below.
  std::size_t QueuedBytes() const { return queued.size() + sending.size(); }

  template <class Buffers, class Token>
  auto async_read_some(const Buffers& buffers, Token&& token) {
    return next.async_read_some(buffers, std::forward<Token>(token));
  }

  // Accepts the bytes at once (they go out with the next send) and completes through the
  // handler's executor, never inline.
  template <class Buffers, class Token>
  auto async_write_some(const Buffers& buffers, Token&& token) {
    return boost::asio::async_initiate<Token, void(ErrorCode, std::size_t)>(
        [this](auto handler, const Buffers& b) {
          std::size_t n = 0;
          if (!failed) {
            for (auto it = boost::asio::buffer_sequence_begin(b);
                 it != boost::asio::buffer_sequence_end(b); ++it) {
              const boost::asio::const_buffer piece(*it);
              queued.append(static_cast<const char*>(piece.data()), piece.size());
              n += piece.size();
            }
            Send();
          }
          auto ex = boost::asio::get_associated_executor(handler, next.get_executor());
          boost::asio::post(
              ex, [h = std::move(handler), ec = failed, n]() mutable { std::move(h)(ec, n); });
        },
        token, buffers);
  }

  // Closing the WebSocket shuts down the layer below as it would without this one.
  friend void teardown(boost::beast::role_type role, WriteBatchStream& s, ErrorCode& ec) {
    using boost::beast::websocket::teardown;
    teardown(role, s.next, ec);
  }
  template <class Handler>
  friend void async_teardown(boost::beast::role_type role, WriteBatchStream& s, Handler&& handler) {
    using boost::beast::websocket::async_teardown;
    async_teardown(role, s.next, std::forward<Handler>(handler));
  }

 private:
  void Send() {
    if (inFlight || failed || queued.empty()) return;
    sending.swap(queued);
    inFlight = true;
    boost::asio::async_write(next, boost::asio::buffer(sending),
                             [this, keep = owner.lock()](const ErrorCode& ec, std::size_t) {
                               inFlight = false;
                               sending.clear();  // keeps its capacity for the next swap
                               if (ec) {
                                 if (!failed) {
                                   failed = ec;
                                   queued.clear();
                                   if (onError) onError(ec);
                                 }
                                 return;
                               }
                               Send();
                             });
  }

  NextLayer next;
  std::string queued;   // waiting for the next send
  std::string sending;  // in flight
  bool inFlight = false;
  ErrorCode failed;
  std::weak_ptr<void> owner;
  std::function<void(const ErrorCode&)> onError;
};

}  // namespace engine
