#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <string>

/// Shares a story through the device's own social-network dialog, and a short message with the store link through
/// the device's message sharing. Persistent; one for the process.
class TorvaneFeeds : public engine::Component {
  TORVANE_COMPONENT(TorvaneFeeds, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvaneFeeds>& type);
  static TorvaneFeeds* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  std::string StoreName() const;
  std::string BitLyLink() const;
  /// Takes the story's picture and link from the social settings.
  void Init();
  /// Opens the "feed" dialog with the game's name, caption, picture, `feedMessage`, link and properties.
  void ShareFacebookFeed(const std::string& feedMessage);
  /// {"On <store name>": {"text": link, "href": link}} with the short store link.
  std::string GetFacebookPropertiesJSON() const;
  void ShareTwitterFeed(const std::string& feedMessage);

  std::string fbFeedPictureLink;
  std::string fbFeedLink;

 private:
  inline static engine::Ref<TorvaneFeeds> instance;
};
