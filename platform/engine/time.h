#pragma once
// Game time. The frame loop writes these; everything else reads them, and the
// game writes `timeScale` (its slow-motion and pause switch) and the target
// frame rate.
namespace Engine {

struct Time {
  // Seconds since the last frame, scaled by timeScale (the fixed step inside fixed updates).
  static inline float deltaTime = 0.0f;
  static inline float unscaledDeltaTime = 0.0f;
  static inline float time = 0.0f;           // scaled seconds since start
  static inline float unscaledTime = 0.0f;   // real seconds since start
  // The same clocks without float rounding, for waits that must land on a frame.
  static inline double timeAsDouble = 0.0;
  static inline double unscaledTimeAsDouble = 0.0;
  static inline float fixedDeltaTime = 0.02f;
  static inline float fixedTime = 0.0f;      // scaled time of the last fixed step
  static inline float timeScale = 1.0f;
  static inline int frameCount = 0;
  static inline bool inFixedTimeStep = false;
  static inline int targetFrameRate = -1;    // -1: the host decides
  // A long frame advances scaled time by at most this much.
  static inline float maximumDeltaTime = 1.0f / 3.0f;

  static void Reset() {
    deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0.0f;
    timeAsDouble = unscaledTimeAsDouble = 0.0;
    maximumDeltaTime = 1.0f / 3.0f;
    fixedDeltaTime = 0.02f;
    timeScale = 1.0f;
    frameCount = 0;
    inFixedTimeStep = false;
    targetFrameRate = -1;
  }
};

}  // namespace Engine
