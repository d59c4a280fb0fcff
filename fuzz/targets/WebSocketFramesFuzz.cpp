// The WebSocket client reading what a hostile server sends, over a real loopback connection:
// the first byte picks what the input is, the rest is sent as it stands and the server side
// then stops sending.
//   even: the upgrade is answered properly and the rest is the server's frames
//   odd:  the rest is the server's whole answer to the upgrade request
// Whatever arrives, the client must report the end of the link (onClosed) promptly and once.
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <future>
#include <memory>
#include <string>

#include "engine/sockets/IoThread.h"
#include "engine/sockets/WebSocketClient.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

struct Server {
  asio::io_context context;
  tcp::acceptor acceptor{context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)};
};

// What the handlers of one connection share; they may run after the input is done.
struct Outcome {
  std::promise<void> closed;
  std::atomic<int> closedCount{0};
  std::atomic<bool> textAfterClose{false};
};

engine::IoThread& Io() {
  static auto* io = new engine::IoThread();  // lives for the process, as the fuzzer does
  return *io;
}

Server& TheServer() {
  static auto* server = new Server();
  return *server;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const bool rawAnswer = (data[0] & 1) != 0;
  const asio::const_buffer rest(data + 1, size - 1);
  Server& server = TheServer();

  auto outcome = std::make_shared<Outcome>();
  engine::WebSocketClient::Options options;
  options.openTimeout = std::chrono::milliseconds(5000);
  options.maxMessageBytes = 1024;  // small, so that inputs reach the limit
  engine::WebSocketClient::Handlers handlers;
  handlers.onText = [outcome](const std::string&) {
    if (outcome->closedCount > 0) outcome->textAfterClose = true;
  };
  handlers.onClosed = [outcome](bool, const std::string&) {
    if (outcome->closedCount++ == 0) outcome->closed.set_value();
  };
  auto client = std::make_shared<engine::WebSocketClient>(Io(), options, std::move(handlers));
  client->Open("ws://127.0.0.1:" + std::to_string(server.acceptor.local_endpoint().port()) +
               "/socket.io/?EIO=4&transport=websocket");

  tcp::socket socket(server.context);
  beast::error_code ec;
  do {
    server.acceptor.accept(socket, ec);  // the fuzzer's timer signal may interrupt it
  } while (ec == asio::error::interrupted);
  if (ec) std::fprintf(stderr, "accept: %s\n", ec.message().c_str());
  FUZZ_CHECK(!ec);
  if (rawAnswer) {
    beast::flat_buffer buffer;
    beast::http::request<beast::http::string_body> request;
    beast::http::read(socket, buffer, request, ec);
  } else {
    beast::websocket::stream<tcp::socket&> upgrade(socket);
    upgrade.accept(ec);
  }
  if (!ec) asio::write(socket, rest, ec);
  socket.shutdown(tcp::socket::shutdown_send, ec);

  // A link whose peer stopped sending must end by itself, well within the client's time-outs.
  const bool ended =
      outcome->closed.get_future().wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  FUZZ_CHECK(ended);
  socket.close(ec);
  // The client goes on the I/O thread, as its contract asks; wait until it is gone.
  std::promise<void> gone;
  Io().Post([&gone, client = std::move(client)]() mutable {
    client.reset();
    gone.set_value();
  });
  gone.get_future().wait();
  FUZZ_CHECK(outcome->closedCount == 1);
  FUZZ_CHECK(!outcome->textAfterClose);
  return 0;
}
