#include "game/online/types/pl_social_api_types.h"

#include <fmt/format.h>

namespace PlSocialApiUtils {

const char* LoginTypeName(LoginType type) {
  switch (type) {
    case LoginType::Facebook: return "Facebook";
    case LoginType::Google: return "Google";
    case LoginType::Guest: return "Guest";
  }
  return "Guest";
}

std::string LoginData::ToString() const {
  return fmt::format("id: {}; name: {}; expires: {}; type: {}", id, name, expires, LoginTypeName(type));
}

std::string ScoreData::ToString() const {
  return fmt::format("id: {}; name: {}; country: {}; score: {}; rank: {}; loginType: {}; loginTypeId: {}", id, name,
                     country, score, rank, LoginTypeName(loginType), loginTypeId);
}

}  // namespace PlSocialApiUtils
