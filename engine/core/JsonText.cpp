/*
 * Guards the JSON and MessagePack decoders against deep nesting and shortens text for messages.
 * Parse runs DepthWithin first and calls the library only if the limit holds. Both depth checks
 * are single loops without recursion, so hostile nesting costs them no stack. They judge depth
 * alone and leave malformed input for the decoder to report.
 */
#include "engine/core/JsonText.h"

#include <utility>
#include <vector>

namespace engine {

// Counts brackets and ignores those inside strings. With limit 2, [{"a":[1]}] fails at its third
// opening bracket, while ["[[["] only reaches depth 1. Bracket kinds are not matched against each
// other.
bool JsonText::DepthWithin(std::string_view text, int limit) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

Json JsonText::Parse(std::string_view text, int maxDepth) {
  // Too deep and malformed give the same discarded value, so callers need one test for both.
  if (!DepthWithin(text, maxDepth)) return Json(Json::value_t::discarded);
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
}

// Keeps a stack of items still expected, whose size is the current depth. For the bytes 92 91 01
// 02, the first pushes 2; the second takes one, leaving 1, and pushes 1, so depth is 2; 01
// finishes the inner array and 02 the outer. With limit 1 the second byte returns false.
bool JsonText::MessagePackDepthWithin(const uint8_t* data, size_t size, int limit) {
  std::vector<uint64_t> open;  // items still to come in each open array or map
  size_t i = 0;
  auto big = [&](size_t at, int bytes) {
    uint64_t v = 0;
    // Most significant byte first: 01 02 gives 1 * 256 + 2 = 258.
    for (int k = 0; k < bytes; ++k) v = (v << 8) | data[at + static_cast<size_t>(k)];
    return v;
  };
  while (i < size) {
    const uint8_t b = data[i];
    uint64_t children = 0;  // a container's items
    uint64_t skip = 0;      // bytes after the type byte (and its length field)
    size_t header = 1;
    // Values complete in this one byte: no payload to skip and no items to wait for.
    if (b <= 0x7f || b >= 0xe0 || b == 0xc0 || b == 0xc2 || b == 0xc3) {
    } else if (b >= 0x80 && b <= 0x8f) {
      // Each map entry is a key and a value, so 0x82, a map of two, expects four items.
      children = uint64_t{2} * (b & 0x0f);
    } else if (b >= 0x90 && b <= 0x9f) {
      children = b & 0x0f;
    } else if (b >= 0xa0 && b <= 0xbf) {
      skip = b & 0x1f;
    } else {
      // Fixed sizes, then lengths of 1, 2 or 4 bytes.
      static const std::pair<uint8_t, int> fixed[] = {
          {0xca, 4}, {0xcb, 8}, {0xcc, 1}, {0xcd, 2}, {0xce, 4}, {0xcf, 8}, {0xd0, 1}, {0xd1, 2},
          {0xd2, 4}, {0xd3, 8}, {0xd4, 2}, {0xd5, 3}, {0xd6, 5}, {0xd7, 9}, {0xd8, 17}};
      bool known = false;
      for (const auto& [type, n] : fixed)
        if (b == type) {
          skip = static_cast<uint64_t>(n);
          known = true;
        }
      if (!known) {
        int lengthBytes = 0;
        uint64_t extra = 0;  // ext types carry one type byte after the length
        bool container = false, map = false;
        switch (b) {
          case 0xc4:
          case 0xd9:
            lengthBytes = 1;
            break;
          case 0xc5:
          case 0xda:
            lengthBytes = 2;
            break;
          case 0xc6:
          case 0xdb:
            lengthBytes = 4;
            break;
          case 0xc7:
            lengthBytes = 1;
            extra = 1;
            break;
          case 0xc8:
            lengthBytes = 2;
            extra = 1;
            break;
          case 0xc9:
            lengthBytes = 4;
            extra = 1;
            break;
          case 0xdc:
            lengthBytes = 2;
            container = true;
            break;
          case 0xdd:
            lengthBytes = 4;
            container = true;
            break;
          case 0xde:
            lengthBytes = 2;
            container = map = true;
            break;
          case 0xdf:
            lengthBytes = 4;
            container = map = true;
            break;
          default:
            return true;  // 0xc1: not MessagePack; the decoder says so
        }
        // The length field itself is cut off; stopping here keeps big from reading past the end.
        if (i + 1 + static_cast<size_t>(lengthBytes) > size) return true;
        const uint64_t n = big(i + 1, lengthBytes);
        header += static_cast<size_t>(lengthBytes);
        if (container)
          children = map ? 2 * n : n;
        else
          skip = n + extra;
      }
    }
    // This value is one item of the innermost open container, and must be counted before its own
    // items are pushed on top.
    if (!open.empty()) --open.back();
    // Written as a subtraction so a huge length cannot overflow a sum; header never exceeds size -
    // i here, because the length field was checked above.
    if (skip > size - i - header) return true;  // truncated
    i += header + static_cast<size_t>(skip);
    if (children > 0) {
      // Checked before the push, so the stack never holds more than `limit` entries whatever the
      // input claims.
      if (static_cast<int>(open.size()) + 1 > limit) return false;
      open.push_back(children);
    }
    while (!open.empty() && open.back() == 0) open.pop_back();
  }
  return true;
}

std::string JsonText::Quote(std::string_view text, size_t maxLength) {
  if (text.size() <= maxLength) return std::string(text);
  // The byte at cut is the first one dropped. With maxLength 4 and "abcé" (5 bytes), that is the
  // second byte of é, so cut moves to 3 and the result is "abc... (5 bytes)".
  size_t cut = maxLength;
  // Back up over continuation bytes so the quote stays valid UTF-8.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace engine
