#pragma once

#include <string>

namespace engine {

/// A shared library opened by its runtime name when first needed, rather than mapped as the program starts: for one
/// that most runs never call, whose mapping, relocations and start-up would otherwise cost memory in every run. It
/// stays open for the rest of the process. Its functions are taken by name; the first thing that fails is kept as
/// the error, and every function taken after it may be null.
class LateLibrary {
 public:
  /// `what` names it in errors: "the network library".
  LateLibrary(std::string what, std::string runtimeName);
  LateLibrary(const LateLibrary&) = delete;
  LateLibrary& operator=(const LateLibrary&) = delete;

  /// Empty while every step so far worked; otherwise what failed, naming the library and its file.
  const std::string& Error() const { return error_; }
  bool Ok() const { return error_.empty(); }
  /// Records a failure found by the caller (a start-up call that failed), unless one is already recorded.
  void Fail(std::string why);

  /// Sets `function` to the library's `symbol`, or to null with the error recorded.
  template <typename F>
  void Take(const char* symbol, F& function) {
    function = reinterpret_cast<F>(Find(symbol));
  }

 private:
  void* Find(const char* symbol);

  std::string what_;
  std::string name_;
  void* handle_ = nullptr;
  std::string error_;
};

/// A late library's table of functions, and why it could not be loaded (empty once it was).
template <typename Functions>
struct LateFunctions {
  Functions functions{};
  std::string error;
};

}  // namespace engine
