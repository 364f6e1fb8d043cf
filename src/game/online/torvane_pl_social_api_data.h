#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/scene/type_info.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

/// What the social layer keeps on its object: each location's leaderboard id, the names under which the player's
/// level and experience are stored, the pictures of players without one and of the three built-in opponents, and at
/// run time the player's own social picture.
class TorvanePlSocialApiData : public engine::Component {
  TORVANE_COMPONENT(TorvanePlSocialApiData, engine::Component)

 public:
  static void Describe(engine::TypeInfo<TorvanePlSocialApiData>& type);
  static TorvanePlSocialApiData* Instance() { return instance.Get(); }

  void OnCreate();
  void OnDestroy();

  /// Takes the social network's current user picture as the player's own, also when it has none yet.
  void OnFacebookPictureAvailable();
  /// Takes the Google+ user's picture as the player's own, when there is one.
  void OnGooglePlusPictureAvailable();
  /// The player's own picture while a social network is logged in and has one; the default picture otherwise.
  std::shared_ptr<engine::Sprite> GetPicture() const;
  /// The leaderboard id of a location index (0 to 3); empty outside the list.
  std::string GetLeaderboardId(int locationIndex) const;
  /// The location index of a leaderboard id; -1 when none has it.
  int LocationOfLeaderboard(const std::string& leaderboardId) const;
  /// A name longer than `maxChars` + 1 characters becomes its first `maxChars` characters and "...".
  static std::string TrimStringAtMaxChars(const std::string& text, int maxChars);

  std::vector<std::string> leaderboardIds;
  std::string levelPropertyName;
  std::string experiencePropertyName;
  std::shared_ptr<engine::Sprite> defaultUserPicture;
  std::shared_ptr<engine::Sprite> blueUserPicture;
  std::shared_ptr<engine::Sprite> greenUserPicture;
  std::shared_ptr<engine::Sprite> pinkUserPicture;
  std::shared_ptr<engine::Sprite> socialNetworkUserPicture;

 private:
  inline static engine::Ref<TorvanePlSocialApiData> instance;
};
