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
#include <vector>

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

namespace {

// Accepts one client with Beast's own server (which checks every frame: mask, length, UTF-8),
// reads `expected` text messages while pinging the client every few of them, then closes.
class ReadingPeer {
 public:
  explicit ReadingPeer(size_t expected)
      : expected(expected),
        acceptor(context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
    port = acceptor.local_endpoint().port();
    thread = std::thread([this] { Run(); });
  }
  ~ReadingPeer() { Join(); }
  void Join() {
    if (thread.joinable()) thread.join();
  }

  uint16_t port = 0;
  std::vector<std::string> received;
  std::atomic<size_t> count{0};
  int pings = 0;
  std::atomic<int> pongs{0};
  std::string error;

 private:
  void Run() {
    try {
      tcp::socket socket(context);
      acceptor.accept(socket);
      websocket::stream<tcp::socket> ws(std::move(socket));
      ws.control_callback([this](websocket::frame_type kind, boost::beast::string_view) {
        if (kind == websocket::frame_type::pong) ++pongs;
      });
      ws.accept();
      ws.read_message_max(1u << 20);
      boost::beast::flat_buffer buffer;
      while (received.size() < expected) {
        ws.read(buffer);
        received.push_back(boost::beast::buffers_to_string(buffer.data()));
        buffer.consume(buffer.size());
        ++count;
        if (received.size() % 50 == 0) {
          ws.ping({});
          ++pings;
        }
      }
      ws.close(websocket::close_code::normal);  // reads on to the client's answer
    } catch (const std::exception& e) {
      error = e.what();
    }
  }

  size_t expected;
  asio::io_context context;
  tcp::acceptor acceptor;
  std::thread thread;
};

}  // namespace

// Frames are made by the client itself and sent many to a write, with Beast's pong answers
// going through the same queue: every length class must decode, in order, with no frame torn.
TEST(WebSocketClientTest, BurstOfFramesOfEveryLengthArrivesIntactWithThePongsBetween) {
  const std::vector<size_t> lengths = {0, 1, 7, 8, 9, 125, 126, 127, 65535, 65536, 65537, 300000};
  std::vector<std::string> sent;
  for (int round = 0; round < 40; ++round) {
    for (size_t n : lengths) sent.emplace_back(n, static_cast<char>('a' + sent.size() % 26));
  }
  ReadingPeer peer(sent.size() + 1);
  engine::IoThread io;
  std::promise<void> opened;
  std::promise<bool> closed;
  engine::WebSocketClient::Handlers handlers;
  handlers.onOpen = [&] { opened.set_value(); };
  handlers.onClosed = [&](bool clean, std::string) { closed.set_value(clean); };
  auto client = std::make_unique<engine::WebSocketClient>(io, engine::WebSocketClient::Options{},
                                                          std::move(handlers));
  client->Open("ws://127.0.0.1:" + std::to_string(peer.port) + "/");
  for (size_t i = 0; i < sent.size() / 2; ++i) client->Send(sent[i]);  // some before the upgrade
  ASSERT_EQ(opened.get_future().wait_for(5s), std::future_status::ready);
  for (size_t i = sent.size() / 2; i < sent.size(); ++i) client->Send(sent[i]);
  // A pong waits behind the frames queued before it: one more message once the burst is in
  // brings every answer along before it.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (peer.count < sent.size() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(2ms);
  client->Send("end");
  sent.push_back("end");
  auto result = closed.get_future();
  ASSERT_EQ(result.wait_for(10s), std::future_status::ready) << "the peer never closed";
  EXPECT_TRUE(result.get());
  io.Post([&client] { client.reset(); });
  io.Stop(100ms);
  peer.Join();
  EXPECT_EQ(peer.error, "");
  ASSERT_EQ(peer.received.size(), sent.size());
  for (size_t i = 0; i < sent.size(); ++i)
    ASSERT_TRUE(peer.received[i] == sent[i]) << "message " << i << " of " << sent[i].size()
                                             << " bytes arrived as " << peer.received[i].size();
  EXPECT_GT(peer.pings, 0);
  EXPECT_EQ(peer.pongs.load(), peer.pings) << "every ping is answered";
}
