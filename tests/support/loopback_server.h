#pragma once
// An HTTP server of a test's own on 127.0.0.1.

#include <fmt/format.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::testing {

/// The fixture adds its routes to `Routes()` and then calls `Listen()`, which binds a free port and serves on a
/// thread of its own until the server is destroyed. A route may hold its answer back in `Stall`, which the
/// destruction ends. Declare the server after everything its routes use, so that it goes down first. A TLS server
/// (`httplib::SSLServer`) may be handed in instead of the plain one.
class LoopbackServer {
 public:
  explicit LoopbackServer(std::unique_ptr<httplib::Server> server = std::make_unique<httplib::Server>())
      : server_(std::move(server)) {}
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      goingDown_ = true;
    }
    wake_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
  }

  httplib::Server& Routes() { return *server_; }

  void Listen() {
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  /// Guards what the routes share with the test; `Stall` waits on it.
  std::mutex& Mutex() { return mutex_; }

  /// Holds a route, which has `lock` on Mutex(), until the server goes down or `limit` has passed.
  void Stall(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit) {
    Stall(lock, limit, [] { return false; });
  }
  /// As above, and also ends once `released()` holds, which is asked again at each `Wake`.
  template <class Released>
  void Stall(std::unique_lock<std::mutex>& lock, std::chrono::seconds limit, Released released) {
    wake_.wait_for(lock, limit, [&] { return goingDown_ || released(); });
  }
  /// Has the stalled routes ask their `released` again; change what they ask under Mutex() first.
  void Wake() { wake_.notify_all(); }

  /// "http://127.0.0.1:PORT" and `path`, or another scheme ("https" for a TLS server).
  std::string Url(std::string_view path, std::string_view scheme = "http") const {
    return fmt::format("{}://127.0.0.1:{}{}", scheme, port_, path);
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool goingDown_ = false;
  int port_ = 0;
};

}  // namespace engine::testing
