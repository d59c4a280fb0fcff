#pragma once
// Axes along or about which a rigid body may not move, in world space. Bit flags.
#include <cstdint>

namespace engine {

enum class RigidbodyConstraints : int32_t {
  None = 0,
  FreezePositionX = 1 << 1,
  FreezePositionY = 1 << 2,
  FreezePositionZ = 1 << 3,
  FreezeRotationX = 1 << 4,
  FreezeRotationY = 1 << 5,
  FreezeRotationZ = 1 << 6,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};

inline constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
inline constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<int32_t>(a) & static_cast<int32_t>(b));
}
inline constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
  return static_cast<RigidbodyConstraints>(~static_cast<int32_t>(a) &
                                           static_cast<int32_t>(RigidbodyConstraints::FreezeAll));
}
// True if any flag of `flags` is set in `value`.
inline constexpr bool HasAny(RigidbodyConstraints value, RigidbodyConstraints flags) {
  return (static_cast<int32_t>(value) & static_cast<int32_t>(flags)) != 0;
}

}  // namespace engine
