#pragma once
// Application-wide settings and queries. The app and the device service fill them at start.
#include <cstdint>
#include <string>

namespace engine {

enum class NetworkReachability : int32_t {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

enum class RuntimePlatform : int32_t {
  LinuxPlayer,
  WindowsPlayer,
  OSXPlayer,
  Android,
  IPhonePlayer
};

class Application {
 public:
  // Asks the runtime to quit at the end of this frame: OnApplicationQuit, then teardown.
  static void Quit();
  static bool isQuitting();

  static inline int targetFrameRate = 60;
  static inline std::string persistentDataPath;
  static inline NetworkReachability internetReachability =
      NetworkReachability::ReachableViaLocalAreaNetwork;
  static inline std::string version = "0.1.0";
  static inline std::string identifier = "com.horde.game";
  static inline std::string systemLanguage = "English";
  static inline RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  static inline bool isPlaying = true;
  static inline bool isHeadless = false;
};

}  // namespace engine
