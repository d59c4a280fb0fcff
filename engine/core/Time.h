#pragma once
// The game clock. The runtime writes these; game code reads them, and sets timeScale.
// Inside FixedUpdate and the physics step, deltaTime is fixedDeltaTime and time is fixedTime.
namespace engine {

struct Time {
  static inline float time = 0.0f;          // scaled game time of this frame
  static inline float deltaTime = 0.0f;     // scaled seconds since the last frame
  static inline float unscaledTime = 0.0f;  // real time since start, in frames' steps
  static inline float unscaledDeltaTime = 0.0f;
  static inline float fixedTime = 0.0f;
  static inline float fixedDeltaTime = 0.02f;
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps the scaled step of one frame
  static inline float timeScale = 1.0f;  // 0 freezes game time, fixed steps and physics
  static inline int frameCount = 0;
  static inline float realtimeSinceStartup = 0.0f;
  static inline bool inFixedTimeStep = false;

  // Full-precision clocks that waits and fixed steps are measured on.
  static inline double timeAsDouble = 0.0;
  static inline double unscaledTimeAsDouble = 0.0;
  static inline double fixedTimeAsDouble = 0.0;
  static inline long fixedStepCount = 0;
};

}  // namespace engine
