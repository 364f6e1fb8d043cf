#pragma once

#include "game/portal/award_data.h"
#include "game/portal/event_args.h"
#include "game/portal/portal_event.h"
#include "game/portal/service_bases.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace com::pellora {

/// What every awards service offers the game.
class IAwardsAPI {
 public:
  virtual ~IAwardsAPI() = default;
  virtual void Init() = 0;
  virtual void Init(const std::string& awardConfigId) = 0;
  virtual void ShowAward(uint32_t awardId) = 0;
  virtual void GiveAward(uint32_t awardId) = 0;
  virtual void HasAward(uint32_t awardId) = 0;
};

class AwardDataEventArgs : public EventArgs {
 public:
  explicit AwardDataEventArgs(com::pellora::AwardData award) : _awardData(std::move(award)) {}
  const com::pellora::AwardData& AwardData() const { return _awardData; }

 private:
  com::pellora::AwardData _awardData;
};

/// The award page calls that need no screen: grant an award, or ask whether the player holds it.
class AwardsAPI {
 public:
  static constexpr std::string_view AWARDS_GIVE_AWARD = "awards_GiveAward";
  static constexpr std::string_view AWARDS_HAS_AWARD = "awards_HasAward";

  /// Id 0 is no award and sends nothing.
  void GiveAward(uint32_t awardId) const;
  void HasAward(uint32_t awardId) const;

  /// The body of an award call: { "award_id" : N }.
  static std::string AwardIdText(uint32_t awardId);
  /// The body of a layout request: { "award_config_id" : "id" }, the id as an escaped script string.
  static std::string ConfigIdText(std::string_view awardConfigId);
};

namespace awards {

/// The awards service that shows nothing: grants and questions go to the page, answers come back as events.
class SilentAwards : public AbstractService, public IAwardsAPI {
 public:
  void ProcessData(std::string_view noticeID, const std::string& json) override;
  void Init() override;
  void Init(const std::string& awardConfigId) override;
  void ShowAward(uint32_t awardId) override;
  void GiveAward(uint32_t awardId) override { _api.GiveAward(awardId); }
  void HasAward(uint32_t awardId) override { _api.HasAward(awardId); }

  Event<SilentAwards&, const AwardDataEventArgs&> AwardGiven;
  Event<SilentAwards&, const FailedEventArgs&> AwardFailed;
  Event<SilentAwards&, const MessageEventArgs&> AwardError;

 private:
  AwardsAPI _api;
};

}  // namespace awards
}  // namespace com::pellora
