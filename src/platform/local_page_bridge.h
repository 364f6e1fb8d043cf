#pragma once

#include "platform/page_bridge.h"

namespace platform {

/// The bridge of a build that runs on its own: there is no page, so calls do nothing and no notice arrives. Its
/// address is the local file the game runs from, which no caller takes for a hosting page.
class LocalPageBridge final : public PageBridge {
 public:
  void CallFunction(std::string_view, const std::vector<std::string>&) override {}
  void Evaluate(std::string_view) override {}
  std::string DocumentAddress() const override { return "file:///"; }
  bool InEditor() const override { return false; }
};

}  // namespace platform
