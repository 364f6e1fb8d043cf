/*
 * Passes the game's requests to the installed page. The overloads of Call shape the arguments and
 * end in callJs, the one place that touches the page. Service calls are also announced on the page
 * console.
 */
#include "game/portal/js_caller.h"

#include "engine/base/log.h"
#include "engine/io/json.h"
#include "platform/page_bridge.h"

namespace com::pellora {

void JSCaller::Call(std::string_view functionName, const std::optional<std::string>& data) {
  if (!installedPage) return;
  consoleLog(std::string("??calling: ").append(functionName));
  std::vector<std::string> arguments{std::string(functionName)};
  // No data gives the page one argument, the function name; an empty text gives it two.
  if (data) arguments.push_back(*data);
  callJs(kInvokeService, arguments);
}

void JSCaller::Call(std::string_view apiName, std::string_view functionName, const std::string& data) {
  if (!installedPage) return;
  auto parsed = engine::Json::Parse(data);
  std::string problem;
  if (!parsed) {
    problem = parsed.Error();
  } else if (!parsed->IsObject()) {
    problem = "the data of an API call is no JSON object";
  } else if (parsed->Contains("method")) {
    problem = "the data of an API call already names a method";
  }
  if (!problem.empty()) {
    Call(functionName, data);
    consoleLog(problem);
    return;
  }
  // With function "list" and data {"page":2}, the service named by apiName receives an object with
  // page 2 and method "list".
  parsed->Set("method", std::string(functionName));
  Call(apiName, parsed->Dump());
}

std::string JSCaller::BuildJSON(const JsonEntries& source) {
  engine::Json object = engine::Json::Object();
  for (const auto& [key, value] : source) {
    auto parsed = engine::Json::Parse(value);
    // The text {"a":1} nests as an object, while 5 parses but is no object and goes in as the
    // string "5", without a log line.
    if (parsed && parsed->IsObject()) {
      object.Set(key, std::move(*parsed));
      continue;
    }
    if (!parsed) engine::Log::Info("JSCaller::BuildJSON: '{}' goes in as a string: {}", key, parsed.Error());
    object.Set(key, value);
  }
  return object.Dump();
}

void JSCaller::callJs(std::string_view functionName, const std::vector<std::string>& params) {
  // Checked here too, since callJs and consoleLog can be called directly.
  if (installedPage) installedPage->CallFunction(functionName, params);
}

void JSCaller::consoleLog(std::string_view message) { callJs(kConsoleLog, {std::string(message)}); }

}  // namespace com::pellora
