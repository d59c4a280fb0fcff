#pragma once
// JSON text from outside (stored settings, files, peers) read with bounds: nesting deeper than
// a limit is refused before the parser sees it, so neither parsing nor any later walk of the
// value (dump, destruction, visitors) can run out of stack; quoting keeps log lines short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace engine {

class JsonText {
 public:
  JsonText() = delete;

  static constexpr int kDefaultMaxDepth = 64;
  static constexpr size_t kDefaultQuoteLength = 256;

  // True when the bracket nesting outside strings never exceeds `limit`.
  [[nodiscard]] static bool DepthWithin(std::string_view text, int limit);
  // The value, or a discarded value (is_discarded()) when the text is not JSON or nests deeper
  // than `maxDepth`. Never throws.
  [[nodiscard]] static Json Parse(std::string_view text, int maxDepth = kDefaultMaxDepth);
  // True when the MessagePack bytes never nest arrays and maps deeper than `limit` (checked
  // without recursion; truncated input is left for the decoder to report).
  [[nodiscard]] static bool MessagePackDepthWithin(const uint8_t* data, size_t size, int limit);
  // The text itself when short, else its first `maxLength` bytes (never cutting a UTF-8
  // sequence) followed by "... (N bytes)".
  [[nodiscard]] static std::string Quote(std::string_view text,
                                         size_t maxLength = kDefaultQuoteLength);
};

}  // namespace engine
