/*
 * Splits a URL into the parts a socket connection needs and puts them together again for the
 * upgrade request. Parsing cuts from the outside in: scheme, fragment, host with port, then path
 * and query, stopping at the first error. The path stays as written, while query parameters are
 * decoded into a map and encoded again on output. WebSocketClient resolves the host and port, and
 * builds its handshake from the host header, path and encoded query.
 */
#include "engine/sockets/SocketUrl.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string Lower(std::string s) {
  // The unsigned char parameter is needed: std::tolower is undefined for negative values, which
  // bytes above 0x7F can be as plain char.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Returns false so that ParseQuery can return it directly; Parse ignores the result and returns
// nullopt itself.
bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Walks the pieces between "&" and skips empty ones: "a=1&&b" gives a="1" and b="". At the last
// piece `end` is the text's size, so the next start lies beyond it and the loop ends. On failure
// `out` may already hold earlier pairs.
bool ParseQuery(const std::string& text, std::map<std::string, std::string>& out,
                std::string* error) {
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('&', start);
    if (end == std::string::npos) end = text.size();
    std::string pair = text.substr(start, end - start);
    if (!pair.empty()) {
      // Splits at the first "=" and decodes afterwards, so an escaped separator stays part of its
      // text: "a=b%3Dc" gives a="b=c".
      size_t eq = pair.find('=');
      auto key = SocketUrl::Decode(pair.substr(0, eq));
      auto value = SocketUrl::Decode(eq == std::string::npos ? "" : pair.substr(eq + 1));
      if (!key || !value) return Fail(error, "broken percent escape in the query");
      if (key->empty()) return Fail(error, "query parameter without a name");
      out[*key] = *value;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<SocketUrl> SocketUrl::Parse(const std::string& text, std::string* error) {
  SocketUrl url;
  // The path is later sent as written, so a raw space or line break must not get in. Escapes such
  // as %20 pass, and so do bytes above 0x7F.
  for (unsigned char c : text) {
    if (c <= ' ' || c == 0x7f) {
      Fail(error, "URL contains a space or control character");
      return std::nullopt;
    }
  }
  size_t schemeEnd = text.find("://");
  if (schemeEnd == std::string::npos) {
    Fail(error, "URL has no scheme (expected http://, https://, ws:// or wss://)");
    return std::nullopt;
  }
  std::string scheme = Lower(text.substr(0, schemeEnd));
  if (scheme == "https" || scheme == "wss") {
    url.secure = true;
  } else if (scheme != "http" && scheme != "ws") {
    Fail(error, "unsupported scheme \"" + scheme + "\"");
    return std::nullopt;
  }
  std::string rest = text.substr(schemeEnd + 3);
  // The fragment goes first, so that a "/" or "?" inside it is not taken for the start of the path
  // or query.
  size_t fragment = rest.find('#');
  if (fragment != std::string::npos) rest.resize(fragment);
  size_t authorityEnd = rest.find_first_of("/?");
  std::string authority = rest.substr(0, authorityEnd);
  std::string tail = authorityEnd == std::string::npos ? "" : rest.substr(authorityEnd);
  // Without this check "user:pw@host" would be split at its first colon, with "user" as the host.
  if (authority.find('@') != std::string::npos) {
    Fail(error, "user info in the URL is not supported");
    return std::nullopt;
  }

  std::string portText;
  // An IPv6 address has colons of its own, so the brackets decide where it ends: "[::1]:8080"
  // gives host "::1" and port text "8080".
  if (!authority.empty() && authority[0] == '[') {
    size_t close = authority.find(']');
    if (close == std::string::npos) {
      Fail(error, "IPv6 host without closing bracket");
      return std::nullopt;
    }
    url.host = authority.substr(1, close - 1);
    std::string after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after[0] != ':') {
        Fail(error, "unexpected text after the IPv6 host");
        return std::nullopt;
      }
      portText = after.substr(1);
      if (portText.empty()) {
        Fail(error, "empty port");
        return std::nullopt;
      }
    }
  } else {
    // An IPv6 address without brackets does not get through: "::1" leaves an empty host, and
    // "fe80::1" leaves the port text ":1", which is not a number.
    size_t colon = authority.find(':');
    url.host = authority.substr(0, colon);
    if (colon != std::string::npos) {
      portText = authority.substr(colon + 1);
      if (portText.empty()) {
        Fail(error, "empty port");
        return std::nullopt;
      }
    }
  }
  if (url.host.empty()) {
    Fail(error, "URL has no host");
    return std::nullopt;
  }
  // Empty means that no colon was given, since a colon with nothing after it was refused above.
  if (portText.empty()) {
    url.port = url.secure ? 443 : 80;
  } else {
    // The five-digit limit keeps std::stoi from overflowing; values such as 70000 are left to the
    // range check below.
    if (portText.size() > 5 || !std::all_of(portText.begin(), portText.end(),
                                            [](unsigned char c) { return std::isdigit(c); })) {
      Fail(error, "port \"" + portText + "\" is not a number");
      return std::nullopt;
    }
    int port = std::stoi(portText);
    if (port < 1 || port > 65535) {
      Fail(error, "port " + portText + " out of range");
      return std::nullopt;
    }
    url.port = static_cast<uint16_t>(port);
  }

  size_t queryStart = tail.find('?');
  url.path = tail.substr(0, queryStart);
  if (queryStart != std::string::npos &&
      !ParseQuery(tail.substr(queryStart + 1), url.query, error)) {
    return std::nullopt;
  }
  return url;
}

std::string SocketUrl::HostHeader() const {
  // `host` is stored without brackets, so a colon in it marks an IPv6 address. The port is written
  // even when it is the scheme's default, as in "example.org:80".
  std::string h = host.find(':') != std::string::npos ? "[" + host + "]" : host;
  return h + ":" + std::to_string(port);
}

std::string SocketUrl::WebSocketUrl() const {
  std::string out = (secure ? "wss://" : "ws://") + HostHeader();
  // The path is not encoded here, as that would turn an existing %20 into %2520.
  out += path.empty() ? "/" : path;
  if (!query.empty()) out += "?" + EncodeQuery(query);
  return out;
}

std::string SocketUrl::Encode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  // Works on bytes, so "é" in UTF-8 becomes %C3%A9. As unsigned char, c >> 4 stays within 0 to 15
  // and is a valid index into `hex`.
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '!' || c == '~' || c == '*' ||
        c == '\'' || c == '(' || c == ')') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> SocketUrl::Decode(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Both digits must be present: "%4" is refused, while "%41" gives 4 * 16 + 1 = 65, "A". The
    // decoded bytes are not checked for UTF-8.
    if (i + 2 >= text.size()) return std::nullopt;
    int hi = HexValue(text[i + 1]);
    int lo = HexValue(text[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string SocketUrl::EncodeQuery(const std::map<std::string, std::string>& query) {
  std::string out;
  // The map is sorted, so parameters go out in key order, not in the order of the original URL. An
  // empty value keeps its "=", as in "k=".
  for (const auto& [key, value] : query) {
    if (!out.empty()) out += '&';
    out += Encode(key) + "=" + Encode(value);
  }
  return out;
}

}  // namespace engine
