/*
 * Checks how SocketUrl splits text into its parts and writes them back as a WebSocket address. One
 * table holds URLs that must parse and one list those that must be refused with a reason. The last
 * test replaces a parsed URL's query, builds the upgrade URL and parses that again.
 */
#include <gtest/gtest.h>

#include "engine/sockets/SocketUrl.h"

using engine::SocketUrl;

namespace {

// A missing port follows the scheme: 443 for HTTPS, 80 for ws. The scheme's case is ignored but
// the host's is kept, IPv6 brackets are stripped, a plus stays a plus, and the fragment is
// dropped.
TEST(SocketUrlTest, ParsesTheUrlsTheClientMeets) {
  struct Case {
    std::string text;
    bool secure;
    std::string host;
    uint16_t port;
    std::string path;
    std::map<std::string, std::string> query;
  };
  const std::vector<Case> cases = {
      {"http://127.0.0.1:12244/publish/", false, "127.0.0.1", 12244, "/publish/", {}},
      {"HTTPS://Example.org/publish/?a=1&b=%20x+y&c",
       true,
       "Example.org",
       443,
       "/publish/",
       {{"a", "1"}, {"b", " x+y"}, {"c", ""}}},
      {"ws://localhost", false, "localhost", 80, "", {}},
      {"wss://[::1]:8443/p?x=%E2%98%A0#frag", true, "::1", 8443, "/p", {{"x", "☠"}}},
      {"http://h:1?only=query", false, "h", 1, "", {{"only", "query"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    auto url = SocketUrl::Parse(c.text, &error);
    ASSERT_TRUE(url.has_value()) << error;
    EXPECT_EQ(url->secure, c.secure);
    EXPECT_EQ(url->host, c.host);
    EXPECT_EQ(url->port, c.port);
    EXPECT_EQ(url->path, c.path);
    EXPECT_EQ(url->query, c.query);
  }
}

// Ports 0 and 65536 lie just outside the valid range of 1 to 65535.
TEST(SocketUrlTest, RefusesMalformedUrls) {
  for (const char* text : {"", "127.0.0.1:12244/publish/", "ftp://h/", "http://", "http://:80/",
                           "http://h:", "http://h:0", "http://h:65536", "http://h:12a",
                           "http://user@h/", "http://h/a b", "http://h/?a=%zz", "http://h/?a=%4",
                           "http://[::1/", "http://[::1]x/", "http://h/?=v"}) {
    std::string error;
    EXPECT_FALSE(SocketUrl::Parse(text, &error).has_value()) << "accepted: " << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(SocketUrlTest, BuildsTheUpgradeUrlWithEncodedQuery) {
  auto url = SocketUrl::Parse("http://[::1]:12244/publish/");
  ASSERT_TRUE(url.has_value());
  // The map sorts its keys, which fixes the order in the expected URL. The é is two UTF-8 bytes,
  // hence %C3%A9.
  url->query = {{"EIO", "4"}, {"language", "English"}, {"odd", "a b&c=d/é"}};
  // The brackets stripped by parsing must come back around an IPv6 host.
  EXPECT_EQ(url->HostHeader(), "[::1]:12244");
  EXPECT_EQ(url->WebSocketUrl(),
            "ws://[::1]:12244/publish/?EIO=4&language=English&odd=a%20b%26c%3Dd%2F%C3%A9");
  EXPECT_EQ(SocketUrl::Encode("-_.!~*'()"), "-_.!~*'()");
  auto back = SocketUrl::Parse(url->WebSocketUrl());
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->query, url->query);
}

}  // namespace
