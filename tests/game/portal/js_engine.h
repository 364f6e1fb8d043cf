#pragma once

#include <duktape.h>
#include <fmt/format.h>

#include <cctype>
#include <string>
#include <string_view>

/// A real script engine for checking the texts that the portal builds for its page.
class JsEngine {
 public:
  JsEngine() : context(duk_create_heap_default()) {}
  ~JsEngine() { duk_destroy_heap(context); }
  JsEngine(const JsEngine&) = delete;

  /// Makes a global text variable, passed as a value and not as source.
  void SetText(const char* name, std::string_view value) {
    duk_push_lstring(context, value.data(), value.size());
    duk_put_global_string(context, name);
  }
  /// The script's result as text, or "error: ..." when it throws or does not parse.
  std::string Eval(std::string_view script) {
    duk_push_lstring(context, script.data(), script.size());
    const bool failed = duk_peval(context) != 0;
    std::string out = (failed ? "error: " : "") + std::string(duk_safe_to_string(context, -1));
    duk_pop(context);
    return out;
  }

 private:
  duk_context* context;
};

/// What the script engine's encodeURIComponent makes of a UTF-8 text, to compare texts beyond the first plane.
inline std::string UriComponent(std::string_view text) {
  static constexpr std::string_view kKept = "-_.!~*'()";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || kKept.find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += fmt::format("%{:02X}", c);
    }
  }
  return out;
}
