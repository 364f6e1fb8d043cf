#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

/// A Google+ user; every field reads "n/a" until known.
class GooglePlusUser {
 public:
  GooglePlusUser() = default;
  GooglePlusUser(std::string name, std::string photoUrl, std::string profileUrl, std::string email)
      : name(std::move(name)),
        photoUrl(std::move(photoUrl)),
        profileUrl(std::move(profileUrl)),
        email(std::move(email)) {}

  const std::string& Name() const { return name; }
  const std::string& PhotoUrl() const { return photoUrl; }
  const std::string& ProfileUrl() const { return profileUrl; }
  const std::string& Email() const { return email; }
  /// Four lines: name, photo address, profile address and e-mail address.
  std::string ToString() const;

 private:
  std::string name = "n/a";
  std::string photoUrl = "n/a";
  std::string profileUrl = "n/a";
  std::string email = "n/a";
};

/// Google+ user ids with their picture addresses, in the order the answer listed them; an id appears once.
using GooglePlusPictureUrls = std::vector<std::pair<std::string, std::string>>;

/// Where a Google+ adapter reports its answers.
struct GooglePlusImplementationCallbacksContainer {
  std::function<void(bool)> onLoginCompleted;
  std::function<void(const GooglePlusUser&)> onUserDataRequestCompleted;
  std::function<void(const std::string& token, bool valid)> onAccessTokenRequestCompleted;
  std::function<void(const GooglePlusPictureUrls& pictureUrlsById)> onOtherUsersPicureUrlRequestCompleted;
};

/// How the Google+ manager reaches the sign-in service. Every request is answered through the callbacks record,
/// which the manager hands over first; requests and answers are not matched.
class GooglePlusImplementation {
 public:
  virtual ~GooglePlusImplementation() = default;
  virtual void SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacksContainer) = 0;
  virtual void Login() = 0;
  virtual void RequestUserData() = 0;
  virtual void RequestAccessToken(const std::string& userEmail) = 0;
  virtual void RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) = 0;
};
