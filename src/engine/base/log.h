#pragma once

#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// The process log. Lines go to standard error and to an optional sink; errors are counted, because a test or the
/// driver fails on any logged error.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Write(LogLevel level, std::string_view text);

  template <class... A>
  static void Info(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void Warning(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<A>(args)...));
  }
  template <class... A>
  static void Error(fmt::format_string<A...> format, A&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<A>(args)...));
  }

  /// Errors logged since start or since the last Reset.
  static int ErrorCount();
  /// Replaces the extra sink (none by default); returns the previous one.
  static Sink SetSink(Sink sink);
  /// Stops echoing to standard error below the given level (tests keep the console quiet).
  static void SetConsoleLevel(LogLevel minimum);
  static void Reset();
};

}  // namespace engine
