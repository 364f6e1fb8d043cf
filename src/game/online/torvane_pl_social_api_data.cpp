/*
 * Registers one object holding the social layer's settings and decides which picture stands for
 * the player. Creation registers it and destruction unregisters it, so Instance() finds it only in
 * between. Both picture callbacks write the same slot, and GetPicture() reads that slot only while
 * one of the two networks is logged in, so a logout needs no clearing here.
 */
#include "game/online/torvane_pl_social_api_data.h"

#include "game/social/google_plus/google_plus_manager.h"
#include "game/social/torvane_facebook_manager.h"

#include "engine/render/sprite.h"
#include "engine/scene/node.h"
#include "game/core/asserts.h"

void TorvanePlSocialApiData::Describe(engine::TypeInfo<TorvanePlSocialApiData>& type) {
  type.Field("leaderboardIds", &TorvanePlSocialApiData::leaderboardIds)
      .Field("levelPropertyName", &TorvanePlSocialApiData::levelPropertyName)
      .Field("experiencePropertyName", &TorvanePlSocialApiData::experiencePropertyName)
      .Field("defaultUserPicture", &TorvanePlSocialApiData::defaultUserPicture)
      .Field("blueUserPicture", &TorvanePlSocialApiData::blueUserPicture)
      .Field("greenUserPicture", &TorvanePlSocialApiData::greenUserPicture)
      .Field("pinkUserPicture", &TorvanePlSocialApiData::pinkUserPicture);
}

void TorvanePlSocialApiData::OnCreate() {
  KVX::Core::Asserts::Assert(!instance, "a second social profile data object");
  instance = this;
  GetNode()->SetPersistent(true);
}

void TorvanePlSocialApiData::OnDestroy() {
  KVX::Core::Asserts::Assert(instance.Get() == this, "the social profile data object was not the registered one");
  // Tested again after the assert, so that if execution goes on, the registration of another
  // object is left in place.
  if (instance.Get() == this) instance = nullptr;
}

void TorvanePlSocialApiData::OnFacebookPictureAvailable() {
  const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance();
  socialNetworkUserPicture = network ? network->UserPicture() : nullptr;
}

void TorvanePlSocialApiData::OnGooglePlusPictureAvailable() {
  const GooglePlusManager* google = GooglePlusManager::Instance();
  // Unlike the Facebook callback, a missing picture here leaves the slot as it is, so a picture
  // taken earlier survives.
  if (google && google->UserPicture()) socialNetworkUserPicture = google->UserPicture();
}

std::shared_ptr<engine::Sprite> TorvanePlSocialApiData::GetPicture() const {
  const TorvaneFacebookManager* network = TorvaneFacebookManager::Instance();
  const GooglePlusManager* google = GooglePlusManager::Instance();
  const bool loggedIn = (network && network->IsLoggedIn()) || (google && google->IsLoggedIn());
  return loggedIn && socialNetworkUserPicture ? socialNetworkUserPicture : defaultUserPicture;
}

std::string TorvanePlSocialApiData::GetLeaderboardId(int locationIndex) const {
  const bool inside = locationIndex >= 0 && static_cast<size_t>(locationIndex) < leaderboardIds.size();
  KVX::Core::Asserts::Assert(inside, "a leaderboard id outside the locations");
  return inside ? leaderboardIds[static_cast<size_t>(locationIndex)] : std::string();
}

// The inverse of GetLeaderboardId(). If two locations share an id, the lower index wins.
int TorvanePlSocialApiData::LocationOfLeaderboard(const std::string& leaderboardId) const {
  for (size_t i = 0; i < leaderboardIds.size(); ++i) {
    if (leaderboardIds[i] == leaderboardId) return static_cast<int>(i);
  }
  return -1;
}

std::string TorvanePlSocialApiData::TrimStringAtMaxChars(const std::string& text, int maxChars) {
  if (maxChars < 0) return text;
  // Characters, not bytes: a name's accented letters take two or more bytes each and must never be cut in half.
  auto isLead = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0u) != 0x80u; };
  size_t characters = 0;
  size_t cut = text.size();
  for (size_t i = 0; i < text.size(); ++i) {
    if (!isLead(text[i])) continue;
    // Reached at the first byte of character number `maxChars` + 1, so the cut falls on a
    // character boundary.
    if (characters == static_cast<size_t>(maxChars)) cut = i;
    ++characters;
  }
  // With `maxChars` 5, "abcdef" (6 characters) comes back whole, while "abcdefg" (7) becomes
  // "abcde...". One character over the limit is tolerated, because the dots would take more room
  // than it does.
  if (characters <= static_cast<size_t>(maxChars) + 1) return text;
  return text.substr(0, cut) + "...";
}

TORVANE_REGISTER(TorvanePlSocialApiData);
