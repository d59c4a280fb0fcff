#pragma once
// How Rigidbody::AddForce reads its vector. Every mode acts on the next fixed step:
//   Force          newtons over one step:         dv = F / mass * fixedDeltaTime
//   Acceleration   units/s² over one step:        dv = a * fixedDeltaTime
//   Impulse        newton-seconds, at once:       dv = J / mass
//   VelocityChange units/s, at once:              dv = v
#include <cstdint>

namespace engine {

enum class ForceMode : int32_t { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
