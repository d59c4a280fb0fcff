// Without a server at the address the link retries quietly: one line when it goes down,
// not one per attempt.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Runtime.h"
#include "game/net/NetManager.h"
#include "tests/unit/net/NetFixture.h"

using namespace DADav;
using namespace std::chrono_literals;

TEST_F(NetTest, NoServerGivesOneLineNotAStreamOfErrors) {
  NetManager& net = NetManager::Instance();
  net.clientOptions.reconnectionDelay = 20ms;
  net.clientOptions.reconnectionDelayMax = 40ms;
  net.Start("http://127.0.0.1:1/publish/");  // nothing listens on port 1
  const auto end = std::chrono::steady_clock::now() + 1500ms;
  while (std::chrono::steady_clock::now() < end) {
    engine::Runtime::Get().Step();
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(CountLogged("Server link down"), 1);
  EXPECT_EQ(CountLogged("OnError"), 1) << "inside the one line";
  EXPECT_EQ(CountLogged("ReconnectAttempt"), 0);
  EXPECT_FALSE(net.IsOnline());
  NetManager::Destroy();
}
