#pragma once

#include "support/loopback_server.h"

#include <chrono>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace torvane::testing {

/// A server on 127.0.0.1 that gives every request the same canned answer, or holds it without an answer until the
/// client gives up or the test ends. Records the paths asked for, with their queries.
class LoopbackServer {
 public:
  LoopbackServer() {
    // One request a connection, as a time service answers: a connection kept open would hold one of the server's
    // threads while the client opens the next.
    http_.Routes().set_keep_alive_max_count(1);
    http_.Routes().Get(R"(/.*)", [this](const httplib::Request& request, httplib::Response& reply) {
      std::unique_lock lock(http_.Mutex());
      paths_.push_back(request.target);
      if (stall_) {
        http_.Stall(lock, std::chrono::seconds(30));
        return;
      }
      reply.status = status_;
      reply.set_content(body_, "text/plain");
    });
    http_.Listen();
  }

  void Answer(std::string body, int status = 200) {
    std::lock_guard lock(http_.Mutex());
    body_ = std::move(body);
    status_ = status;
    stall_ = false;
  }
  void Stall() {
    std::lock_guard lock(http_.Mutex());
    stall_ = true;
  }

  /// The base address, ending in "/".
  std::string Url() const { return http_.Url("/"); }
  std::vector<std::string> Paths() {
    std::lock_guard lock(http_.Mutex());
    return paths_;
  }
  size_t Hits() { return Paths().size(); }

 private:
  std::string body_;
  int status_ = 200;
  bool stall_ = false;
  std::vector<std::string> paths_;
  engine::testing::LoopbackServer http_;
};

}  // namespace torvane::testing
