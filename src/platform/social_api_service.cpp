/*
 * Turns a social API method call into an HTTP request, and wraps the request's handle so that
 * callers poll it through `SocialApiCall` without seeing the HTTP client.
 */
#include "platform/social_api_service.h"

#include "engine/io/http_client.h"

namespace platform {
namespace {

class HttpSocialApiCall final : public SocialApiCall {
 public:
  explicit HttpSocialApiCall(engine::HttpHandle request) : request_(std::move(request)) {}
  bool Done() const override { return request_->Done(); }
  std::string_view Error() const override { return request_->Error(); }
  std::string_view Text() const override { return request_->Text(); }

 private:
  engine::HttpHandle request_;
};

}  // namespace

// `http` is kept by reference, so it must outlive the service.
HttpSocialApiService::HttpSocialApiService(engine::HttpClient& http, std::string baseAddress)
    : http_(http), base_(std::move(baseAddress)) {}

SocialApiCallHandle HttpSocialApiService::Send(const std::string& methodPath, const std::string& body) {
  // Joined as they are: "api/" and "login" give "api/login", and a missing slash is not added.
  std::string url = base_ + methodPath;
  engine::HttpHandle request = body.empty() ? http_.Get(std::move(url)) : http_.Post(std::move(url), body);
  return std::make_shared<HttpSocialApiCall>(std::move(request));
}

}  // namespace platform
