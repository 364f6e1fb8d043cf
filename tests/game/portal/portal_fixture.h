/*
 * Gives a portal test a scripted page that records what JSCaller sends, and builds the expected
 * calls to compare with it.
 */
#pragma once

#include "game/portal/js_caller.h"
#include "platform/scripted_page_bridge.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

/// Installs a scripted page for the portal's calls and takes it away again.
class PortalTest : public ::testing::Test {
 protected:
  PortalTest() { com::pellora::JSCaller::UsePage(&page); }
  // The pointer must be cleared while the page still exists; the destructor's body runs before the
  // member is destroyed.
  ~PortalTest() override { com::pellora::JSCaller::UsePage(nullptr); }

  using Call = platform::ScriptedPageBridge::Call;
  static Call Service(std::string function, std::string data) {
    return {std::string(com::pellora::JSCaller::kInvokeService), {std::move(function), std::move(data)}};
  }
  static Call Service(std::string function) {
    return {std::string(com::pellora::JSCaller::kInvokeService), {std::move(function)}};
  }
  static Call Console(std::string line) {
    return {std::string(com::pellora::JSCaller::kConsoleLog), {std::move(line)}};
  }

  platform::ScriptedPageBridge page;
};
