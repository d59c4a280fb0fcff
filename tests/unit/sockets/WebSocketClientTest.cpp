// The WebSocket transport against small hand-made peers on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "engine/sockets/IoThread.h"
#include "engine/sockets/WebSocketClient.h"

using namespace std::chrono_literals;
namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = asio::ip::tcp;

namespace {

// Accepts one WebSocket client, sends a close frame (code 1000) and then keeps the TCP
// connection open without a word, until the client hangs up or `limit` passes.
class CloseThenWaitPeer {
 public:
  // Port 0 lets the system pick a free port. It is read back before the thread starts, and the
  // acceptor already listens, so a client may connect before Run reaches accept.
  CloseThenWaitPeer() : acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    port = acceptor.local_endpoint().port();
    thread = std::thread([this] { Run(); });
  }
  // Run first blocks in accept, so a client has to connect before the peer is destroyed, or this
  // join does not return.
  ~CloseThenWaitPeer() { thread.join(); }

  uint16_t port = 0;
  std::atomic<bool> clientHungUp{false};
  bool GotCloseAnswer() const { return gotCloseAnswer; }

 private:
  void Run() {
    tcp::socket socket(context);
    acceptor.accept(socket);
    websocket::stream<tcp::socket> ws(std::move(socket));
    ws.accept();
    // The last two bytes are the code in network order: 0x03E8 is 1000. Writing below the
    // WebSocket layer keeps Beast from running its own closing handshake.
    const unsigned char close[] = {0x88, 0x02, 0x03, 0xE8};  // unmasked close frame, 1000
    asio::write(ws.next_layer(), asio::buffer(close));
    // A blocking read could sit past the deadline. Now a read without data returns an error at
    // once and the loop goes on.
    ws.next_layer().non_blocking(true);
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    char buffer[256];
    while (std::chrono::steady_clock::now() < deadline) {
      boost::system::error_code ec;
      const size_t n = ws.next_layer().read_some(asio::buffer(buffer), ec);
      // The client's frames are masked: a close frame starts 0x88 0x82 (two payload bytes).
      if (!ec && n >= 2 && static_cast<unsigned char>(buffer[0]) == 0x88) gotCloseAnswer = true;
      if (ec == asio::error::eof || ec == asio::error::connection_reset) {
        clientHungUp = true;
        return;
      }
      std::this_thread::sleep_for(5ms);
    }
  }

  std::atomic<bool> gotCloseAnswer{false};
  // Declared before the acceptor, which is built on it and must be destroyed first.
  asio::io_context context;
  tcp::acceptor acceptor;
  std::thread thread;
};

}  // namespace

TEST(WebSocketClientTest, PeerCloseFrameIsAnsweredAndTheSocketClosedWithoutWaitingForThePeer) {
  CloseThenWaitPeer peer;
  engine::IoThread io;
  std::promise<std::pair<bool, std::string>> closed;
  engine::WebSocketClient::Handlers handlers;
  // A promise can be set only once, so a second onClosed call would throw here.
  handlers.onClosed = [&](bool clean, std::string detail) {
    closed.set_value({clean, std::move(detail)});
  };
  auto client = std::make_unique<engine::WebSocketClient>(io, engine::WebSocketClient::Options{},
                                                          std::move(handlers));
  const auto start = std::chrono::steady_clock::now();
  client->Open("ws://127.0.0.1:" + std::to_string(peer.port) + "/");
  auto result = closed.get_future();
  ASSERT_EQ(result.wait_for(5s), std::future_status::ready) << "the link stays open";
  // The peer holds the connection for up to 10 s, so a client that waited for it to hang up would
  // miss this limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
  EXPECT_TRUE(result.get().first) << "a close asked by the peer is a clean end";
  EXPECT_TRUE(peer.GotCloseAnswer()) << "the close frame is answered";
  // The lambda refers to the local client, so it must not run after this function has returned.
  io.Post([&client] { client.reset(); });
  io.Stop(100ms);
}
