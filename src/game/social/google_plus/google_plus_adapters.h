#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type_info.h"
#include "game/social/google_plus/google_plus_implementation.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class JavaBridge;
}

/// The adapter over the Android side's Google+ bindings: each request is a static call on the bindings class, and
/// the answers arrive as messages, each with a JSON text, on this adapter's object.
class JavaNativeGooglePlusImplementation : public engine::Component, public GooglePlusImplementation {
  TORVANE_COMPONENT(JavaNativeGooglePlusImplementation, engine::Component)

 public:
  static constexpr const char* bindingsClass = "com.pellora.torvane.GooglePlusBindings";
  static constexpr const char* loginRequestMethod = "OnGooglePlusLoginButtonPressed";
  static constexpr const char* userDataRequestMethod = "RequestUserData";
  static constexpr const char* accessTokenRequestMethod = "GetGooglePlusAccessToken";
  static constexpr const char* otherUsersPictureUrlsRequest = "RequestUsersPictures";

  /// Set by the app before the first scene loads; without a bridge every request fails quietly.
  static void UseBridge(platform::JavaBridge* bridge);

  static void Describe(engine::TypeInfo<JavaNativeGooglePlusImplementation>& type);

  void SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacksContainer) override;
  void Login() override;
  void RequestUserData() override;
  void RequestAccessToken(const std::string& userEmail) override;
  void RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) override;

  // ---- the Java side's answers ----
  void OnGooglePlusLoginCompleted(std::string loginResult);
  void OnGooglePlusUserDataAvailable(std::string userJson);
  void OnGooglePlusAccessTokenAvailable(std::string accessTokenJson);
  void OnGooglePlusUsersPicturesAvailable(std::string otherUsersPictureUrlsJson);

  /// "true" or "false" in any letter case, blanks around ignored; anything else is false.
  static bool ParseBool(std::string_view text);
  /// The ids joined by "," without blanks.
  static std::string GetCsvFromList(const std::vector<std::string>& ids);

 private:
  engine::Status Call(const char* method, const std::optional<std::string>& argument);

  GooglePlusImplementationCallbacksContainer callbacksContainer;
};

/// Answers at once with a fixed test user, for running without a device.
class EditorGooglePlusImplementation : public engine::Component, public GooglePlusImplementation {
  TORVANE_COMPONENT(EditorGooglePlusImplementation, engine::Component)

 public:
  static constexpr const char* userName = "Test Driver";
  static constexpr const char* userPhotoUrl = "local-social://pictures/gplus_test_driver";
  static constexpr const char* userProfileUrl = "local-social://profiles/gplus_test_driver";
  static constexpr const char* userEmail = "test.driver@example.invalid";
  static constexpr const char* testToken = "editor-test-token";

  static void Describe(engine::TypeInfo<EditorGooglePlusImplementation>& /*type*/) {}

  void SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacks) override;
  void Login() override;
  void RequestUserData() override;
  void RequestAccessToken(const std::string& userEmail) override;
  void RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) override;

 private:
  GooglePlusImplementationCallbacksContainer callbacksContainer;
};

/// Answers every request at once with failure or emptiness.
class VoidGooglePlusImplementation : public engine::Component, public GooglePlusImplementation {
  TORVANE_COMPONENT(VoidGooglePlusImplementation, engine::Component)

 public:
  static void Describe(engine::TypeInfo<VoidGooglePlusImplementation>& /*type*/) {}

  void SetCallbacksContainer(GooglePlusImplementationCallbacksContainer callbacks) override;
  void Login() override;
  void RequestUserData() override;
  void RequestAccessToken(const std::string& userEmail) override;
  void RequestOtherUsersPicureUrl(const std::vector<std::string>& idsList) override;

 private:
  GooglePlusImplementationCallbacksContainer callbacksContainer;
};
