#pragma once
// A parsed http(s):// or ws(s):// URL, as the socket clients need it: host, port, path, query.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace engine {

class SocketUrl {
 public:
  bool secure = false;  // https or wss
  std::string host;     // without brackets, e.g. "127.0.0.1", "::1", "example.org"
  uint16_t port = 0;    // the URL's port, or 80 / 443 by scheme
  std::string path;     // as written, e.g. "/publish/"; empty when the URL has none
  std::map<std::string, std::string> query;  // decoded; a key given twice keeps the last value

  // Accepts http, https, ws and wss (any case). Returns nullopt and sets `error` (when given)
  // for anything else: missing host, bad port, user info, spaces, unknown scheme.
  static std::optional<SocketUrl> Parse(const std::string& text, std::string* error = nullptr);

  // "host:port", brackets around an IPv6 host: the Host header of the upgrade request.
  std::string HostHeader() const;
  // "ws://" or "wss://", the host header, `path`, then "?" and the encoded query when not empty.
  std::string WebSocketUrl() const;

  // Percent-encodes like encodeURIComponent (everything but A-Z a-z 0-9 - _ . ! ~ * ' ( )).
  static std::string Encode(const std::string& text);
  // Reverses Encode; '+' stays '+'. Returns nullopt on a broken escape.
  static std::optional<std::string> Decode(const std::string& text);
  // "k1=v1&k2=v2", keys and values encoded.
  static std::string EncodeQuery(const std::map<std::string, std::string>& query);
};

}  // namespace engine
