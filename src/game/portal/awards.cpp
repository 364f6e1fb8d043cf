/*
 * Sends award requests to the page as small JSON bodies and turns the page's award notices into
 * events for the game. The two directions are separate: a request returns nothing, and answers
 * come in through ProcessData under a notice id. Layout and display requests only write a log line
 * here.
 */
#include "game/portal/awards.h"

#include "engine/base/log.h"
#include "game/portal/js_caller.h"
#include "game/portal/notice_id.h"
#include "game/portal/pellora_utils.h"

#include <fmt/format.h>

namespace com::pellora {
namespace {

// The id is unsigned, so 0 is the one value that can fail this check.
bool IsAward(uint32_t awardId) {
  if (awardId != 0) return true;
  engine::Log::Info("awardId can't be smaller than one!");
  return false;
}

}  // namespace

void AwardsAPI::GiveAward(uint32_t awardId) const {
  if (IsAward(awardId)) JSCaller::Call(AWARDS_GIVE_AWARD, AwardIdText(awardId));
}

void AwardsAPI::HasAward(uint32_t awardId) const {
  if (IsAward(awardId)) JSCaller::Call(AWARDS_HAS_AWARD, AwardIdText(awardId));
}

// Doubled braces print as single ones, so id 7 gives { "award_id" : 7 }.
std::string AwardsAPI::AwardIdText(uint32_t awardId) { return fmt::format("{{ \"award_id\" : {} }}", awardId); }

std::string AwardsAPI::ConfigIdText(std::string_view awardConfigId) {
  return fmt::format("{{ \"award_config_id\" : {} }}", PelloraUtils::Quote(awardConfigId));
}

namespace awards {

void SilentAwards::ProcessData(std::string_view noticeID, const std::string& json) {
  // Each payload is parsed only when its event has listeners; without them the notice is dropped,
  // as is a notice with an id not listed here.
  if (noticeID == NoticeID::AWARD_GIVEN) {
    if (AwardGiven.HasListeners()) AwardGiven.Raise(*this, AwardDataEventArgs(PelloraUtils::BuildAwardData(json)));
  } else if (noticeID == NoticeID::AWARD_FAILED) {
    if (AwardFailed.HasListeners()) {
      AwardFailed.Raise(*this, FailedEventArgs(PelloraUtils::ExtractCode(json), PelloraUtils::ExtractMessage(json)));
    }
  } else if (noticeID == NoticeID::AWARD_SERVICE_ERROR) {
    if (AwardError.HasListeners()) AwardError.Raise(*this, MessageEventArgs(PelloraUtils::ExtractMessage(json)));
  }
}

void SilentAwards::Init() { engine::Log::Info("-> AwardsService::Init() - not implemented in this basic service!"); }

void SilentAwards::Init(const std::string& /*awardConfigId*/) {
  engine::Log::Info("-> AwardsService::Init(string awardConfigId) - not implemented in this basic service!");
}

void SilentAwards::ShowAward(uint32_t /*awardId*/) {
  engine::Log::Info("-> AwardsService::ShowAward() - not implemented in this basic service!");
}

}  // namespace awards
}  // namespace com::pellora
