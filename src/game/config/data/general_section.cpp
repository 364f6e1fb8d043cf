/*
 * Reads the "general" section, a flat list of small elements that each set a few fields of
 * GeneralSettings. ReadGeneral looks up each child's tag in a table of readers and runs the match,
 * stopping at the first failure. Most entries are short lambdas; cameras and slipstream have
 * functions of their own because they loop or have optional attributes. An element that is absent
 * runs no reader, so its fields keep the defaults set in the struct. To support a new element, add
 * a field with its default and a table entry.
 */
#include "game/config/data/section_reader.h"

#include <functional>
#include <initializer_list>

namespace torvane::config_detail {
namespace {

using Reader = std::function<void(const XMLNode&, GeneralSettings&, SectionReader&)>;

// Pairs each camera tag with the array it fills. A camera that is not mentioned keeps its default
// of 0, 3 and 1.5; one that is mentioned has all three numbers replaced, so the file cannot change
// just the exit speed by leaving out the others.
void ReadCameras(const XMLNode& element, GeneralSettings& data, SectionReader& reader) {
  const std::pair<std::string_view, std::array<float, 3>*> cameras[] = {
      {"slideshow", &data.slideshowData}, {"turbo", &data.turboCameraData}, {"final", &data.finalCameraData}};
  for (const auto& child : element.children) {
    for (const auto& [tag, values] : cameras) {
      // Child tags that match no camera fall through the inner loop without an error.
      if (child->tagName != tag) continue;
      (*values)[0] = reader.Float(*child, "active");
      (*values)[1] = reader.Float(*child, "enter_speed");
      (*values)[2] = reader.Float(*child, "exit_speed");
    }
  }
}

void ReadSlipstream(const XMLNode& element, GeneralSettings& data, SectionReader& reader) {
  // The names join those already stored, so a second element repeats them.
  const auto store = [&](std::string_view name) {
    // The value is read before `emplace` can refuse the name, and a refusal keeps the first value
    // and fails the section.
    if (!data.slipstreamData.emplace(name, reader.Float(element, name)).second) {
      reader.Fail("<slipstream> gives \"{}\" twice", name);
    }
  };
  // These two are read without a presence test, unlike the three below. They also make a second
  // <slipstream> element fail, as "duration" is already stored.
  for (std::string_view name : {"duration", "distance"}) store(name);
  // An optional name is stored only when the element has it, so a missing key in `slipstreamData`
  // means "not given" and not zero.
  for (std::string_view name : {"wait_for_activation", "acceleration", "deltaSpeed"}) {
    if (element.HasAttribute(name)) store(name);
  }
  // The acceleration list decides whether the advanced data exists: a "deltaSpeed_list" on its own
  // is ignored. Index 0 holds the accelerations and index 1 the speed differences, an order that
  // users of the array rely on.
  if (element.HasAttribute("acceleration_list")) {
    std::vector<float> acceleration = reader.FloatList(element, "acceleration_list");
    std::vector<float> deltaSpeed = reader.FloatList(element, "deltaSpeed_list");
    data.slipstreamAdvancedData = std::array{std::move(acceleration), std::move(deltaSpeed)};
  }
}

// Keyed by element tag; tags not listed are ignored.
const std::map<std::string_view, Reader>& Readers() {
  // Built once, on first use, with keys that view string literals. A fallback passed to the reader
  // is separate from the field's default: `tiersCount` is -1 when <tiers_count> is absent, but the
  // fallback for its "value" is 4. Where the two should agree, as with the 50 and 100 of the rank
  // scores, change both together.
  static const std::map<std::string_view, Reader> readers = {
      {"tiers_count",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.tiersCount = r.Int(e, "value", 4); }},
      {"max_player_level",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.maxPlayerLevel = r.Int(e, "value", -1); }},
      {"mission_related_modifications",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // Assigning gives the optional a value, so later code can tell an element that was given
         // from one that was absent.
         d.missionsModifications = r.Named<float>(e, {"helicopter_distance_multiplier", "police_distance_multiplier"});
       }},
      {"mission_reward",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.missionsReward =
             r.Named<float>(e, {"base_value", "increase_per_level", "meters_multiplier", "diamonds", "diamond_perc"});
       }},
      {"skip_mission_popup",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.skipMissionPopup = r.Named<int>(e, {"first_time", "shown_every", "diamonds_to_skip_multiplier"});
       }},
      {"percentage_force_special_vehicle",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // The element replaces the default of 70, which otherwise stands.
         d.percentageForceSpecialVehicle = r.Float(e, "value");
       }},
      {"initial_currencies",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.initDiamonds = r.Int(e, "diamonds");
         d.initCoins = r.Int(e, "coins");
       }},
      {"special_cameras", ReadCameras},
      {"collision_protection_time", [](const XMLNode& e, GeneralSettings& d,
                                       SectionReader& r) { d.protectFromCollisionTime = r.Float(e, "value"); }},
      {"visible_fuel",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.fuelVisibleInBar = r.Int(e, "value"); }},
      {"time_to_wait_to_trucks_advise", [](const XMLNode& e, GeneralSettings& d,
                                           SectionReader& r) { d.timeToWaitToShowTrucksAdvise = r.Int(e, "value"); }},
      {"time_to_wait_to_reach_rank",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.timeToWaitToShowReachRank = r.Int(e, "value"); }},
      {"fuel_freeze",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // The two attributes use different units and are stored unconverted. A duration of 2 and
         // an advance of 600 mean two hours and ten minutes, so code that combines them must first
         // turn the 2 into 7200 seconds.
         d.fuelFreezeDuration = r.Float(e, "duration_hours");
         d.fuelFreezeNotificationAdvance = r.Float(e, "notification_advance_seconds");
       }},
      {"fuel_refill", [](const XMLNode& e, GeneralSettings& d,
                         SectionReader& r) { d.fuelSingleRefillTime = r.Float(e, "duration_minutes"); }},
      {"slipstreamReward",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.slipstreamBase = r.Float(e, "base");
         d.slipstreamStep = r.Float(e, "step");
         d.slipstreamExponent = r.Float(e, "exponent");
       }},
      {"opponent_crash",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.crashNormal = r.Int(e, "normal");
         d.crashSpecialVehicle = r.Int(e, "special");
       }},
      {"helicopter_cone",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.helicopterCoins = r.Float(e, "coins_for_delta");
         d.helicopterCoinsDeltaTime = r.Float(e, "delta_time");
       }},
      {"missions_xp",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.missionsXPIncrement = r.Int(e, "increment"); }},
      {"missions_cost",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.missionsCostIncrement = r.Int(e, "increment"); }},
      {"turbo_duration",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.turboDuration = r.Float(e, "seconds"); }},
      {"slipstream", ReadSlipstream},
      {"slipstream_from_truck_duration", [](const XMLNode& e, GeneralSettings& d,
                                            SectionReader& r) { d.slipstreamEffectDuration = r.Float(e, "seconds"); }},
      {"weekly_challemge_reward",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.weeklyChallengeReward = r.Int(e, "quantity"); }},
      {"first_fuel_gift",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.firstFuelGift = r.Int(e, "quantity");
         d.firstFuelGiftEnabled = r.Int(e, "enabled");
       }},
      {"tiers_xp_threshold",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // Both lists are indexed by location tier, so the second entry of each belongs to Asia.
         d.tiersXPThreshold = r.FloatList(e, "value");
         d.tiersBuyFor = r.FloatList(e, "buy_for");
       }},
      {"tiers_price",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // Prices and currencies are matched by position: the third price is in the third
         // currency. Their lengths are not compared here, so code that indexes one by the other's
         // size must check.
         d.tiersPrices = r.FloatList(e, "value");
         d.tiersCurrencies = r.CurrencyList(e, "currency");
       }},
      {"tiers_coming_soon",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.tiersComingSoon = r.FlagList(e, "value"); }},
      {"avg_coins_per_run",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.avgCoinsPerRun = r.Int(e, "value"); }},
      {"avg_xp_per_run",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.avgXPPerRun = r.Int(e, "value"); }},
      {"show_fps",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.fpsIsEnabled = r.ExactlyTrue(e, "value"); }},
      {"num_scores_offgame_ranks",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.numScoresOffgameRanks = r.Int(e, "value", 50); }},
      {"num_scores_ingame_ranks",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.numScoresIngameRanks = r.Int(e, "value", 100); }},
      {"facebook_page_link",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) { d.facebookPageLink = r.Text(e, "value"); }},
      {"facebook_login",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.facebookLoginReward = r.FloatList(e, "value");
         d.facebookPageCurrency = r.CurrencyList(e, "type");
         // Once the element is present, this counter and the four below are all assigned, so their
         // struct defaults of 2, 1, 1, 3 and 1 apply only when <facebook_login> is absent.
         d.facebookLoginRewardAfter = r.Int(e, "with_reward_appear_after");
         d.facebookInitialCounter = r.Int(e, "initial_counter");
         d.facebookDeltaCounter = r.Int(e, "delta_counter");
         d.facebookMaxTimesShown = r.Int(e, "max_times_shown");
         d.facebookDiamondsForInvite = r.Int(e, "diamonds_for_invite");
       }},
      {"facebook_logged_popup",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.facebookLoggedPopupData = r.Named<float>(e, {"days", "minutes", "friends"});
       }},
      {"popup_store",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         // Both limits stay at -1 until this element is read.
         d.popupStoreFrequency = r.Int(e, "frequency");
         d.popupStoreMaxForSession = r.Int(e, "max_for_session");
       }},
      {"checkpoints",
       [](const XMLNode& e, GeneralSettings& d, SectionReader& r) {
         d.checkpointDistance = r.Int(e, "distance");
         d.checkpointTimes = r.FloatList(e, "time_list");
         // Unlike `slipstreamData`, this map is assigned whole, so a repeated <checkpoints>
         // element replaces the earlier values and does not fail.
         d.checkpointTimeData = r.Named<float>(e, {"init_time", "decrease_time", "min_time"});
       }},
  };
  return readers;
}

}  // namespace

void ReadGeneral(const XMLNode& section, GeneralSettings& data, SectionReader& reader) {
  const auto& readers = Readers();
  for (const auto& child : section.children) {
    auto found = readers.find(child->tagName);
    // Repeated elements simply run their reader again; for plain fields the last one wins.
    if (found != readers.end()) found->second(*child, data, reader);
    // Tested after each child, so no later element is read once one has failed. ParseConfiguration
    // then picks up the error from the same reader.
    if (reader.Failed()) return;
  }
}

}  // namespace torvane::config_detail
