#pragma once

#include "platform/page_bridge.h"

#include <string>
#include <utility>

namespace platform {

/// The bridge of a build that runs on its own: there is no page, so calls do nothing and no notice arrives. Its
/// address is the local file the game runs from, which no caller takes for a hosting page, unless it is told to
/// report another: the game then shows what a build inside that page would, with nothing behind the page's calls.
class LocalPageBridge final : public PageBridge {
 public:
  explicit LocalPageBridge(std::string address = {}) : address_(address.empty() ? "file:///" : std::move(address)) {}
  void CallFunction(std::string_view, const std::vector<std::string>&) override {}
  void Evaluate(std::string_view) override {}
  std::string DocumentAddress() const override { return address_; }
  bool InEditor() const override { return false; }

 private:
  std::string address_;
};

}  // namespace platform
