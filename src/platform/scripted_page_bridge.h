#pragma once

#include "platform/page_bridge.h"

#include <string>
#include <vector>

namespace engine {
class World;
}

namespace platform {

/// A page for tests: it records every call and evaluated script in order, and delivers the notices a test gives it
/// the way a hosting page does.
class ScriptedPageBridge final : public PageBridge {
 public:
  struct Call {
    std::string function;
    std::vector<std::string> arguments;
    bool operator==(const Call&) const = default;
  };

  explicit ScriptedPageBridge(std::string documentAddress = "https://portal.example.net/games/torvane")
      : address(std::move(documentAddress)) {}

  void CallFunction(std::string_view function, const std::vector<std::string>& arguments) override;
  void Evaluate(std::string_view script) override;
  std::string DocumentAddress() const override { return address; }
  bool InEditor() const override { return inEditor; }

  /// Sends "OnJSNotification" with "id\npayload" to the notice target in `world`; false when no such object exists.
  bool Notify(engine::World& world, std::string_view id, std::string_view payload) const;
  /// Sends a raw notice text, for notices without a newline.
  bool NotifyRaw(engine::World& world, std::string_view notice) const;

  /// The calls in order, and only those that are not console or trace lines.
  std::vector<Call> ServiceCalls() const;

  std::vector<Call> calls;
  std::vector<std::string> scripts;
  std::string address;
  bool inEditor = false;
};

}  // namespace platform
