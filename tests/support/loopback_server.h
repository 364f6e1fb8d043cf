#pragma once
// An HTTP server of a test's own on 127.0.0.1.

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::testing {

/// The fixture adds its routes to `Routes()` and then calls `Listen()`, which binds a free port and serves on a
/// thread of its own until the server is destroyed. A route may hold its answer back in `Stall`, which the
/// destruction ends. Declare the server after everything its routes use, so that it goes down first.
class LoopbackServer {
 public:
  LoopbackServer() = default;
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      goingDown_ = true;
    }
    wake_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& Routes() { return server_; }

  void Listen() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  /// Guards what the routes share with the test; `Stall` waits on it.
  std::mutex& Mutex() { return mutex_; }

  /// Holds a route, which has `lock` on Mutex(), until the server goes down or `limit` has passed.
  void Stall(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit) {
    wake_.wait_for(lock, limit, [this] { return goingDown_; });
  }

  /// "http://127.0.0.1:PORT" and `path`.
  std::string Url(std::string_view path) const { return fmt::format("http://127.0.0.1:{}{}", port_, path); }

 private:
  httplib::Server server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool goingDown_ = false;
  int port_ = 0;
};

}  // namespace engine::testing
