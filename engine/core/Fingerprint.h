#pragma once
// A 64-bit FNV-1a hash over exact bits, for determinism checks: equal inputs in equal order give
// equal values on every build that computes the same floats.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iomanip>
#include <sstream>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class Fingerprint {
 public:
  void Bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
  }
  void Float(float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    Bytes(&bits, sizeof bits);
  }
  void Vector(const Vector3& v) {
    for (float c : {v.x, v.y, v.z}) Float(c);
  }
  void Int(int64_t v) { Bytes(&v, sizeof v); }
  void Text(const std::string& s) { Bytes(s.data(), s.size() + 1); }  // with its end, as a mark

  [[nodiscard]] uint64_t value() const { return h_; }
  [[nodiscard]] static std::string Hex(uint64_t h) {
    std::ostringstream s;
    s << std::hex << std::setw(16) << std::setfill('0') << h;
    return s.str();
  }

 private:
  uint64_t h_ = 1469598103934665603ull;
};

}  // namespace engine
