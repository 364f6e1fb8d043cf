#pragma once

#include <source_location>
#include <string_view>

namespace KVX::Core {

/// Checks that only debug builds make. A failed one logs an error naming the caller's file and line and stops in an
/// attached debugger; without one, or once the debugger lets it go, the program goes on.
class Asserts {
 public:
  static void Assert(bool condition, std::source_location where = std::source_location::current()) {
#ifndef NDEBUG
    if (!condition) Fail(where, {});
#else
    (void)condition;
    (void)where;
#endif
  }
  static void Assert(bool condition, std::string_view message,
                     std::source_location where = std::source_location::current()) {
#ifndef NDEBUG
    if (!condition) Fail(where, message);
#else
    (void)condition;
    (void)message;
    (void)where;
#endif
  }

 private:
  static void Fail(const std::source_location& where, std::string_view message);
};

}  // namespace KVX::Core
