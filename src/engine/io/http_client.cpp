/*
 * Sends HTTP requests through libcurl's multi interface, with the library loaded at run time.
 * Start checks the address, loads the library, fills in a Transfer and adds it to the client's
 * multi handle. Poll then moves the bytes, which Receive and Progressed note in the Transfer, and
 * passes the outcome to HttpRequest::Finish, which runs the callback. The client owns the
 * Transfer, while the Transfer holds its request weakly, so the caller's handle decides whether
 * the request goes on. ServiceUrl and FormEncode just build strings and need no client.
 */
#include "engine/io/http_client.h"

#include "engine/base/log.h"
#include "engine/io/late_library.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <vector>

#ifndef TORVANE_NETWORK_LIBRARY
// The build may define another name, and UseNetworkLibrary can still replace it at run time before
// the library is loaded.
#define TORVANE_NETWORK_LIBRARY "libcurl.so.4"
#endif

namespace engine {

// A finished request keeps its result. Otherwise the flag is set before Finish, which then skips
// the callback; the transfer itself stays with the client until its next Poll removes it.
void HttpRequest::Abort() {
  if (done_) return;
  aborted_ = true;
  Finish(0, {}, "aborted");
}

float HttpRequest::Progress() const {
  if (done_) return 1;
  if (expected_ == 0) return 0;
  // Never a whole 1 before the end: the last bytes may still be on their way, or the reply may be longer.
  return std::min(0.999f, static_cast<float>(static_cast<double>(received_) / static_cast<double>(expected_)));
}

void HttpRequest::OnDone(Callback callback, std::function<bool()> alive) {
  callback_ = std::move(callback);
  alive_ = std::move(alive);
  // Finish takes its strings by value, so the stored body and error are moved out and put back
  // before the callback reads them.
  if (done_ && !aborted_) Finish(status_, std::move(body_), std::move(error_));
}

void HttpRequest::Finish(int status, std::string body, std::string error) {
  status_ = status;
  body_ = std::move(body);
  error_ = std::move(error);
  done_ = true;
  // Taken out first: the callback may drop the last handle to this request, or set a new callback.
  Callback callback = std::exchange(callback_, nullptr);
  std::function<bool()> alive = std::exchange(alive_, nullptr);
  // An empty `alive` means no check; a given one is asked now, not when it was set. No member is
  // touched after the callback, which may have destroyed this request.
  if (callback && !aborted_ && (!alive || alive())) callback(*this);
}

namespace {

// The network library's functions, taken from it when the first request needs them. Until then the process neither
// maps it nor the TLS, name and compression libraries it brings, nor runs their start-up: most players set no
// address, and then nothing is ever sent. The header gives only the types; every call goes through this table.
struct NetworkLibrary {
  CURLcode (*global_init)(long);
  CURL* (*easy_init)();
  void (*easy_cleanup)(CURL*);
  // The option value is variadic and nothing converts it, so callers must pass the exact type
  // libcurl reads: hence the 1L constants and the curl_off_t casts.
  CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
  CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
  const char* (*easy_strerror)(CURLcode);
  curl_slist* (*slist_append)(curl_slist*, const char*);
  void (*slist_free_all)(curl_slist*);
  CURLM* (*multi_init)();
  CURLMcode (*multi_cleanup)(CURLM*);
  CURLMcode (*multi_add_handle)(CURLM*, CURL*);
  CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
  CURLMcode (*multi_perform)(CURLM*, int*);
  CURLMsg* (*multi_info_read)(CURLM*, int*);
};

using LoadedLibrary = LateFunctions<NetworkLibrary>;

// Shared by UseNetworkLibrary, which writes the name, and LoadNetworkLibrary, which reads it.
std::string& LibraryName() {
  static std::string name = TORVANE_NETWORK_LIBRARY;
  return name;
}

LoadedLibrary LoadNetworkLibrary() {
  LateLibrary library("the network library", LibraryName());
  NetworkLibrary f{};
  library.Take("curl_global_init", f.global_init);
  library.Take("curl_easy_init", f.easy_init);
  library.Take("curl_easy_cleanup", f.easy_cleanup);
  library.Take("curl_easy_setopt", f.easy_setopt);
  library.Take("curl_easy_getinfo", f.easy_getinfo);
  library.Take("curl_easy_strerror", f.easy_strerror);
  library.Take("curl_slist_append", f.slist_append);
  library.Take("curl_slist_free_all", f.slist_free_all);
  library.Take("curl_multi_init", f.multi_init);
  library.Take("curl_multi_cleanup", f.multi_cleanup);
  library.Take("curl_multi_add_handle", f.multi_add_handle);
  library.Take("curl_multi_remove_handle", f.multi_remove_handle);
  library.Take("curl_multi_perform", f.multi_perform);
  library.Take("curl_multi_info_read", f.multi_info_read);
  // libcurl's global set-up must come before its other functions are used. Ok() is tested first,
  // so that a failed load does not lead to a call through a null pointer.
  if (library.Ok() && f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) library.Fail("it cannot start");
  return {f, library.Error()};
}

// Loaded once, by the first request to an http or https address; a failure is logged once and fails every request.
const LoadedLibrary& Library() {
  // The static runs the load once and keeps its outcome, so a failure is not tried again.
  static const LoadedLibrary loaded = [] {
    LoadedLibrary library = LoadNetworkLibrary();
    if (!library.error.empty()) Log::Error("HttpClient: {}; no request can be sent", library.error);
    return library;
  }();
  return loaded;
}

// Callers must know that the library has loaded. Start checks the error first, and the other uses
// run only where a Transfer or a multi handle exists, which implies that Start got past that
// check.
const NetworkLibrary& Curl() { return Library().functions; }

// Everything one running request needs. libcurl keeps raw pointers to this object and its error
// buffer, so it must not move in memory while the easy handle lives.
struct Transfer {
  ~Transfer() {
    // The easy handle goes first because it still refers to the header list. By then it must have
    // left the multi handle, which is what Impl::Remove is for.
    Curl().easy_cleanup(easy);
    Curl().slist_free_all(headers);
  }
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::weak_ptr<HttpRequest> request;
  std::string body;
  size_t cap = 0;
  bool overCap = false;
  // The reply's bytes as they arrive, and its announced size (0 while unknown), from the transfer's progress reports.
  curl_off_t received = 0;
  curl_off_t expected = 0;
  char errorText[CURL_ERROR_SIZE] = {};
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  // A reply of exactly `cap` bytes still passes; the first chunk that would go beyond it is
  // refused whole.
  if (transfer->body.size() + bytes > transfer->cap) {
    transfer->overCap = true;
    return 0;  // anything short of `bytes` ends the transfer
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int Progressed(void* user, curl_off_t downloadTotal, curl_off_t downloaded, curl_off_t, curl_off_t) {
  auto* transfer = static_cast<Transfer*>(user);
  transfer->expected = downloadTotal;
  transfer->received = downloaded;
  return 0;  // go on
}

// The scheme before "://", lower-cased; empty when there is none.
std::string SchemeOf(std::string_view url) {
  const size_t end = url.find("://");
  if (end == std::string_view::npos) return {};
  std::string scheme(url.substr(0, end));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
  return scheme;
}

// Fractions of a millisecond are cut off: 1.5 seconds gives 1500, and 0.0004 gives 0, which
// libcurl does not take as an instant time-out.
long Milliseconds(double seconds) { return static_cast<long>(seconds * 1000.0); }

}  // namespace

struct HttpClient::Impl {
  HttpLimits limits;
  CURLM* multi = nullptr;
  // Held by pointer, so that the addresses given to libcurl survive when the vector grows or
  // closes a gap.
  std::vector<std::unique_ptr<Transfer>> transfers;

  void Remove(Transfer& transfer) { Curl().multi_remove_handle(multi, transfer.easy); }

  std::string Describe(const Transfer& transfer, CURLcode code) const {
    // The flag is needed because libcurl reports a refused chunk as a write error, which would
    // hide the real reason.
    if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      return fmt::format("the reply is larger than the cap of {} bytes", limits.maxReplyBytes);
    }
    if (code == CURLE_OPERATION_TIMEDOUT) return fmt::format("timed out: {}", transfer.errorText);
    if (transfer.errorText[0]) return fmt::format("{}: {}", Curl().easy_strerror(code), transfer.errorText);
    return Curl().easy_strerror(code);
  }
};

HttpClient::HttpClient(HttpLimits limits) : impl_(std::make_unique<Impl>()) { impl_->limits = std::move(limits); }

HttpClient::~HttpClient() {
  for (const std::unique_ptr<Transfer>& transfer : impl_->transfers) {
    impl_->Remove(*transfer);
    if (HttpHandle request = transfer->request.lock()) {
      // Set before Finish so that no callback runs from the destructor.
      request->aborted_ = true;
      request->Finish(0, {}, "the HTTP client was closed");
    }
  }
  // libcurl wants this order: handles removed from the multi handle, then cleaned up, and the
  // multi handle last.
  impl_->transfers.clear();
  if (impl_->multi) Curl().multi_cleanup(impl_->multi);
}

HttpHandle HttpClient::Get(std::string url) { return Start(std::move(url), std::nullopt); }

HttpHandle HttpClient::Post(std::string url, std::string body, std::string contentType) {
  return Start(std::move(url), std::make_pair(std::move(body), std::move(contentType)));
}

// Never returns null: a request that cannot start comes back already done with its error, and a
// callback set on it later runs at once. The scheme is checked before Library() is called, so a
// refused address does not load the library.
HttpHandle HttpClient::Start(std::string url, std::optional<std::pair<std::string, std::string>> post) {
  auto request = std::make_shared<HttpRequest>(url);
  const std::string scheme = SchemeOf(url);
  if (scheme != "http" && scheme != "https") {
    request->Finish(0, {}, fmt::format("only http and https addresses are allowed, not \"{}\"", url));
    return request;
  }
  if (const std::string& error = Library().error; !error.empty()) {
    request->Finish(0, {}, error);
    return request;
  }
  const NetworkLibrary& curl = Curl();
  if (!impl_->multi) impl_->multi = curl.multi_init();
  auto transfer = std::make_unique<Transfer>();
  transfer->easy = curl.easy_init();
  if (!impl_->multi || !transfer->easy) {
    request->Finish(0, {}, "cannot start the transfer");
    return request;
  }
  transfer->request = request;
  transfer->cap = impl_->limits.maxReplyBytes;
  CURL* easy = transfer->easy;
  const HttpLimits& limits = impl_->limits;
  curl.easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Lets Poll find the Transfer again from the easy handle in a completion message.
  curl.easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
  curl.easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorText);
  curl.easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Receive);
  curl.easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Progress reports are off by default; without this, Progressed would not be called.
  curl.easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
  curl.easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Progressed);
  curl.easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl.easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectTimeoutSeconds));
  curl.easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalTimeoutSeconds));
  // This stops a reply whose announced size is over the cap. Receive covers sizes that are not
  // announced and bodies that grow when decoded.
  curl.easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxReplyBytes));
  curl.easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");  // whatever the library can decode; the cap counts decoded bytes
  curl.easy_setopt(easy, CURLOPT_USERAGENT, limits.userAgent.c_str());
  if (post) {
    // The size must be set before the copy is made, or libcurl would stop at the first zero byte.
    // The copy is needed because `post` is gone once Start returns.
    curl.easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(post->first.size()));
    curl.easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, post->first.c_str());
    // libcurl does not copy the list, so the Transfer keeps it until the easy handle is cleaned
    // up.
    transfer->headers = curl.slist_append(nullptr, ("Content-Type: " + post->second).c_str());
    curl.easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
  }
  if (curl.multi_add_handle(impl_->multi, easy) != CURLM_OK) {
    request->Finish(0, {}, "cannot start the transfer");
    return request;
  }
  // Stored only after it was added, so every entry in the list can be passed to Remove.
  impl_->transfers.push_back(std::move(transfer));
  return request;
}

void HttpClient::Poll() {
  // Requests whose owners let go, or aborted them, end here before any more bytes move.
  std::erase_if(impl_->transfers, [this](const std::unique_ptr<Transfer>& transfer) {
    const HttpHandle request = transfer->request.lock();
    if (request && !request->aborted_) return false;
    impl_->Remove(*transfer);
    return true;
  });
  // With no transfers the library may not be loaded and `multi` may be null, so nothing below may
  // run.
  if (impl_->transfers.empty()) return;

  const NetworkLibrary& curl = Curl();
  int running = 0;
  curl.multi_perform(impl_->multi, &running);

  // Finish first and call back after, so that a callback may start new requests.
  struct Finished {
    HttpHandle request;
    int status;
    std::string body;
    std::string error;
  };
  std::vector<Finished> finished;
  int left = 0;
  while (CURLMsg* message = curl.multi_info_read(impl_->multi, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    Transfer* transfer = nullptr;
    curl.easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
    long status = 0;
    curl.easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &status);
    // Copied now, because the message is no longer valid once its handle is removed below.
    const CURLcode code = message->data.result;
    std::string error;
    if (code != CURLE_OK) {
      error = impl_->Describe(*transfer, code);
      // A status may have arrived before the failure, such as a 200 whose body then timed out, so
      // it is reset. A completed 404 keeps its status and body and gets the error "HTTP 404".
      status = 0;
      transfer->body.clear();  // a part of a reply is no reply
    } else if (status < 200 || status > 299) {
      error = fmt::format("HTTP {}", status);
    }
    if (HttpHandle request = transfer->request.lock()) {
      request->received_ = static_cast<uint64_t>(std::max<curl_off_t>(0, transfer->received));
      request->expected_ = static_cast<uint64_t>(std::max<curl_off_t>(0, transfer->expected));
      finished.push_back({std::move(request), static_cast<int>(status), std::move(transfer->body), std::move(error)});
    }
    impl_->Remove(*transfer);
    // This destroys the Transfer, so the body was moved out and the sizes were copied above.
    std::erase_if(impl_->transfers, [transfer](const std::unique_ptr<Transfer>& t) { return t.get() == transfer; });
  }
  // What the transfers still running have received, for their requests' progress.
  for (const std::unique_ptr<Transfer>& transfer : impl_->transfers) {
    if (HttpHandle request = transfer->request.lock()) {
      request->received_ = static_cast<uint64_t>(std::max<curl_off_t>(0, transfer->received));
      request->expected_ = static_cast<uint64_t>(std::max<curl_off_t>(0, transfer->expected));
    }
  }
  for (Finished& done : finished) {
    // An earlier callback in this loop may have aborted a later request, which is then already
    // done and must keep its "aborted" error.
    if (!done.request->aborted_) done.request->Finish(done.status, std::move(done.body), std::move(done.error));
  }
}

// Dropped or aborted requests still count until the next Poll.
size_t HttpClient::InFlight() const { return impl_->transfers.size(); }

std::optional<std::string> ServiceUrl(std::string_view base, std::string_view path) {
  if (base.empty()) return std::nullopt;
  while (base.ends_with('/')) base.remove_suffix(1);
  while (path.starts_with('/')) path.remove_prefix(1);
  // A base "x/" with the path "/y" gives "x/y"; with the path "/" it gives "x", without a slash at
  // the end.
  if (path.empty()) return std::string(base);
  return fmt::format("{}/{}", base, path);
}

void UseNetworkLibrary(std::string runtimeName) { LibraryName() = std::move(runtimeName); }

std::string FormEncode(std::span<const std::pair<std::string_view, std::string_view>> fields) {
  std::string body;
  // Letters, digits and "-._~" stand as they are; every other byte is "%" and two upper-case hexadecimal digits.
  const auto append = [&body](std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : text) {
      // A plain char may be negative, which would spoil the shift and the table index. The byte
      // 0xE9 splits into 14 and 9 and becomes "%E9".
      const auto byte = static_cast<unsigned char>(c);
      if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || c == '-' ||
          c == '.' || c == '_' || c == '~') {
        body += c;
      } else {
        body += '%';
        body += kHex[byte >> 4];
        body += kHex[byte & 15];
      }
    }
  };
  for (const auto& [name, value] : fields) {
    // Each field adds at least its '=', so the body is empty only before the first one, even when
    // names and values are empty.
    if (!body.empty()) body += '&';
    append(name);
    body += '=';
    append(value);
  }
  return body;
}

}  // namespace engine
