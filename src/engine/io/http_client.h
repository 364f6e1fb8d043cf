#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

struct HttpLimits {
  double connectTimeoutSeconds = 10;
  double totalTimeoutSeconds = 30;  // from the start of the request to the last byte of the reply
  size_t maxReplyBytes = 4 << 20;
  std::string userAgent = "torvane-engine";
};

/// One request, filled in by HttpClient::Poll. Its owner keeps the handle: dropping the last one cancels the
/// transfer, and a callback then never runs.
class HttpRequest {
 public:
  using Callback = std::function<void(const HttpRequest&)>;

  bool Done() const { return done_; }
  /// Empty after a reply with a 2xx status. Otherwise why not: the transfer's failure (time-out, size cap, refused
  /// scheme, TLS, abort) or "HTTP <status>", in which case the status and body are still there.
  const std::string& Error() const { return error_; }
  bool Succeeded() const { return done_ && error_.empty(); }
  /// 0 until a reply arrives.
  int StatusCode() const { return status_; }
  std::string_view Text() const { return body_; }
  std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(body_.data()), body_.size()}; }
  const std::string& Url() const { return url_; }
  /// Bytes of the reply received so far, as each Poll leaves them (as they come over the wire, before any decoding).
  uint64_t BytesReceived() const { return received_; }
  /// The size of the whole reply as the server announced it; 0 while it is not known.
  uint64_t BytesExpected() const { return expected_; }
  /// The share of the reply received: 0 to 1 while it comes (0 while its size is unknown), 1 once done.
  float Progress() const;

  /// Ends the request at once: it reads done with the error "aborted", and its callback never runs.
  void Abort();
  /// Runs once when the request finishes, from inside Poll, unless it was aborted or `alive` then answers false
  /// (pass one that checks the owner, such as a component reference). On a finished request it runs at once. A
  /// callback may start new requests, but must not destroy the client that is polling it.
  void OnDone(Callback callback, std::function<bool()> alive = {});

  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

 private:
  friend class HttpClient;
  void Finish(int status, std::string body, std::string error);

  std::string url_;
  std::string body_;
  std::string error_;
  int status_ = 0;
  uint64_t received_ = 0;
  uint64_t expected_ = 0;
  bool done_ = false;
  bool aborted_ = false;
  Callback callback_;
  std::function<bool()> alive_;
};

using HttpHandle = std::shared_ptr<HttpRequest>;

/// HTTP and HTTPS without waiting: requests start at once and advance only inside Poll, which the game calls once per
/// frame and which never blocks. TLS certificates and host names are verified; every other scheme is refused before
/// anything is sent, on redirects too.
///
/// A client costs nothing until it sends: the network library is loaded into the process by the first request to an
/// http or https address, from any client, and each client opens its own session with its first request. A game
/// with no address set never loads it. If the library cannot be loaded, that is logged once as an error and every
/// request fails at once with the reason.
class HttpClient {
 public:
  explicit HttpClient(HttpLimits limits = {});
  /// Ends every transfer still running; their requests read done with an error and run no callback.
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpHandle Get(std::string url);
  HttpHandle Post(std::string url, std::string body, std::string contentType = "application/x-www-form-urlencoded");

  /// Moves every transfer on as far as it can go without waiting, and finishes those that are done.
  void Poll();
  /// Transfers still running.
  size_t InFlight() const;

 private:
  struct Impl;
  HttpHandle Start(std::string url, std::optional<std::pair<std::string, std::string>> post);
  std::unique_ptr<Impl> impl_;
};

/// Names the file of the network library to load in place of the one the game was built against (its runtime name, or
/// a path). Only a process that has sent nothing yet can change it: once loaded, or failed, it stays as it is.
void UseNetworkLibrary(std::string runtimeName);

/// The address of a path on a service, or nothing when the service's base address is empty, which means "not used".
std::optional<std::string> ServiceUrl(std::string_view base, std::string_view path);

/// "a=1&b=x%20y": a form body with every name and value percent-encoded.
std::string FormEncode(std::span<const std::pair<std::string_view, std::string_view>> fields);

}  // namespace engine
