#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {
class JavaBridge;
}

namespace KVX::Flurry {

/// The second analytics agent, reached through the Android side's static class. Each call opens the class, calls
/// one of its static methods and lets the class go; a parameter dictionary goes over as a new map object, filled
/// entry by entry in the dictionary's order.
class FlurryBinding {
 public:
  /// Text keys to text values, in the order in which they are sent.
  using Params = std::vector<std::pair<std::string, std::string>>;

  static constexpr const char* kAgentClass = "com.flurry.android.FlurryAgent";
  static constexpr const char* kMapClass = "java.util.HashMap";

  /// The Android side, or null (every call then does nothing).
  static void UseBridge(platform::JavaBridge* bridge);

  static void logEvent(const std::string& eventName);
  static void logEvent(const std::string& eventName, bool timed);
  static void logEvent(const std::string& eventName, const Params& eventParams);
  static void logEvent(const std::string& eventName, const Params& eventParams, bool timed);
  static void endTimedEvent(const std::string& eventName);
  static void endTimedEvent(const std::string& eventName, const Params& newParams);
};

}  // namespace KVX::Flurry
