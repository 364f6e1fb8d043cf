/*
 * Shares messages through the native Facebook dialog and tweet bindings, without going through the
 * network manager's own feed methods. It needs only that manager's static settings, which must be
 * filled before OnCreate runs. A binding that fails is logged and the caller hears nothing.
 */
#include "game/social/torvane_feeds.h"

#include "engine/base/log.h"
#include "engine/io/json.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/asserts.h"
#include "game/core/native/native_bindings.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/types/social_types.h"

#include <utility>
#include <vector>

TORVANE_REGISTER(TorvaneFeeds);

void TorvaneFeeds::Describe(engine::TypeInfo<TorvaneFeeds>& /*type*/) {}

void TorvaneFeeds::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second TorvaneFeeds");
  instance = this;
  GetNode()->SetPersistent(true);
  Init();
}

void TorvaneFeeds::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "TorvaneFeeds destroyed while not the instance");
  if (instance.Get() == this) instance = nullptr;
}

std::string TorvaneFeeds::StoreName() const { return LocaleText("google_store_name"); }

std::string TorvaneFeeds::BitLyLink() const { return TorvaneFacebookManager::Settings().bitLyLink; }

void TorvaneFeeds::Init() {
  // These are copies taken once: a later change of the settings reaches BitLyLink, and so the
  // properties and tweets, but not these two fields.
  const FacebookSettings& settings = TorvaneFacebookManager::Settings();
  fbFeedPictureLink = settings.feedPictureAddress;
  fbFeedLink = settings.bitLyLink;
}

void TorvaneFeeds::ShareFacebookFeed(const std::string& feedMessage) {
  // Every value is a string, so the nested properties object travels as its own dumped JSON text.
  const std::vector<std::pair<std::string, std::string>> params{
      {"name", LocaleText("tor_vane")},
      {"caption", LocaleText("feed_caption")},
      {"picture", fbFeedPictureLink},
      {"description", feedMessage},
      {"link", fbFeedLink},
      {"properties", GetFacebookPropertiesJSON()},
  };
  if (const engine::Status status = KVX::Pellora::FBBindings::OpenDialog("feed", params); !status) {
    engine::Log::Info("Feed dialog not opened: {}", status.Error());
  }
}

std::string TorvaneFeeds::GetFacebookPropertiesJSON() const {
  const std::string link = BitLyLink();
  engine::Json properties = engine::Json::Object();
  // For a store named "Store" and a link "L" this makes one entry, "On Store", whose text and href
  // are both "L".
  properties.Set("On " + StoreName(), engine::Json::Object({{"text", link}, {"href", link}}));
  return properties.Dump();
}

void TorvaneFeeds::ShareTwitterFeed(const std::string& feedMessage) {
  // The link is passed apart from the message, so the message text need not contain it.
  if (const engine::Status status = KVX::Pellora::TWBindings::SendTweet(feedMessage, BitLyLink()); !status) {
    engine::Log::Info("Message not shared: {}", status.Error());
  }
}
