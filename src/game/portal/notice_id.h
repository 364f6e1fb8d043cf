/*
 * Names the notices that the page can send, so that routing code compares against constants
 * instead of loose text. The values are the page's side of the agreement and must match it
 * exactly, including case; the constant names matter only to the game. The array at the end takes
 * its size from its entries, so a new id has to be added there by hand or a check that walks the
 * array will pass over it.
 */
#pragma once

#include <array>
#include <string_view>

namespace com::pellora {

/// The ids of the notices that the hosting page sends to the hub, the first line of each notice.
namespace NoticeID {
inline constexpr std::string_view REQUEST_SCREENGRAB = "request_screengrab";
// The value differs from the constant's name, so searching page messages for the name finds
// nothing.
inline constexpr std::string_view EMBED_VARIABLES = "parameters";
inline constexpr std::string_view HIGHSCORES_CLOSE = "highscores_close";
// This text is also the beginning of the other highscores ids, so ids must be compared whole,
// never by prefix.
inline constexpr std::string_view HIGHSCORES = "highscores";
inline constexpr std::string_view HIGHSCORES_FAILED = "highscores_failed";
inline constexpr std::string_view HIGHSCORES_ERROR = "highscores_error";
inline constexpr std::string_view USER_DETAILS = "auth_user_details";
inline constexpr std::string_view LOGIN = "auth_login";
inline constexpr std::string_view LOGIN_CANCELLED = "auth_cancelled";
inline constexpr std::string_view SIGNUP = "auth_signup";
// Its payload is the layout that AwardsViewController::ConfigureAwardNotifications reads.
inline constexpr std::string_view AWARD_INITIALIZED = "award_initialized";
inline constexpr std::string_view AWARD_GIVEN = "award_given";
// The payload gives a code and a message, while the service error below is read for its message
// alone.
inline constexpr std::string_view AWARD_FAILED = "award_failed";
inline constexpr std::string_view AWARD_SERVICE_ERROR = "award_service_error";
inline constexpr std::string_view STORAGE_GET = "storage_get";
inline constexpr std::string_view STORAGE_SET = "storage_set";
inline constexpr std::string_view STORAGE_ERROR = "storage_error";
inline constexpr std::string_view STORAGE_DELETE = "storage_delete";
// The ghost data ids are in camel case, without the storage_ prefix of the four ids above.
inline constexpr std::string_view STORAGE_GHOSTDATA_SET = "setGhostData";
inline constexpr std::string_view STORAGE_GHOSTDATA_GET = "getGhostData";
inline constexpr std::string_view STORAGE_GHOSTDATA_LIST = "listGhostData";
inline constexpr std::string_view STORAGE_GHOSTDATA_DELETE = "deleteGhostData";
inline constexpr std::string_view SOCIAL_API = "socialAPI";
inline constexpr std::string_view LEADERBOARDS_API = "leaderboardsAPI";

/// Every id, for those who check that each one has its route.
inline constexpr std::array kAll{REQUEST_SCREENGRAB,
                                 EMBED_VARIABLES,
                                 HIGHSCORES_CLOSE,
                                 HIGHSCORES,
                                 HIGHSCORES_FAILED,
                                 HIGHSCORES_ERROR,
                                 USER_DETAILS,
                                 LOGIN,
                                 LOGIN_CANCELLED,
                                 SIGNUP,
                                 AWARD_INITIALIZED,
                                 AWARD_GIVEN,
                                 AWARD_FAILED,
                                 AWARD_SERVICE_ERROR,
                                 STORAGE_GET,
                                 STORAGE_SET,
                                 STORAGE_ERROR,
                                 STORAGE_DELETE,
                                 STORAGE_GHOSTDATA_SET,
                                 STORAGE_GHOSTDATA_GET,
                                 STORAGE_GHOSTDATA_LIST,
                                 STORAGE_GHOSTDATA_DELETE,
                                 SOCIAL_API,
                                 LEADERBOARDS_API};
}  // namespace NoticeID

}  // namespace com::pellora
