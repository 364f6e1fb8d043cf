#pragma once

#include "engine/base/result.h"
#include "game/config/data/currency_type.h"
#include "game/config/data/player_external_data.h"
#include "game/hud/types/save_me_button_type.h"
#include "game/pages/types/shop_offers.h"
#include "game/progression/types/consumable_bonus.h"
#include "game/progression/types/daily_bonus.h"
#include "game/progression/types/wheel_item.h"
#include "game/run/game_enums.h"
#include "game/run/types/booster_type.h"
#include "game/run/types/player_physic_parameters.h"
#include "game/services/types/ad_settings.h"
#include "game/traffic/types/opponent_physic_parameters.h"
#include "game/traffic/types/transform_type.h"

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace KVX::XML {
class XMLNode;
}

namespace torvane {

template <class V>
using NamedValues = std::map<std::string, V, std::less<>>;

inline constexpr float kAbsentFloat = std::numeric_limits<float>::quiet_NaN();

/// The "general" section: the run clock, currencies, location tiers, fuel, slipstream, cameras, missions, social
/// pop-ups and ranks. Each field starts at the value the game uses when its element is missing.
struct GeneralSettings {
  int tiersCount = -1;
  int maxPlayerLevel = -1;
  std::optional<NamedValues<float>> missionsModifications;
  std::optional<NamedValues<float>> missionsReward;
  std::optional<NamedValues<int>> skipMissionPopup;
  float percentageForceSpecialVehicle = 70;
  int initDiamonds = 0;
  int initCoins = 0;
  std::array<float, 3> slideshowData{0, 3, 1.5f};  // active, enter speed, exit speed
  std::array<float, 3> turboCameraData{0, 3, 1.5f};
  std::array<float, 3> finalCameraData{0, 3, 1.5f};
  float protectFromCollisionTime = 1;  // seconds
  int fuelVisibleInBar = 6;
  int timeToWaitToShowTrucksAdvise = 3;
  int timeToWaitToShowReachRank = 3;
  float fuelFreezeDuration = 0;             // hours
  float fuelFreezeNotificationAdvance = 0;  // seconds
  float fuelSingleRefillTime = 0;           // minutes
  float slipstreamBase = 0;
  float slipstreamStep = 0;
  float slipstreamExponent = 0;
  int crashNormal = 0;
  int crashSpecialVehicle = 0;
  float helicopterCoins = 0;
  float helicopterCoinsDeltaTime = 0;
  int missionsXPIncrement = 0;
  int missionsCostIncrement = 0;
  float turboDuration = 0;  // seconds
  NamedValues<float> slipstreamData;
  /// "acceleration_list" and "deltaSpeed_list", when the file gives them.
  std::optional<std::array<std::vector<float>, 2>> slipstreamAdvancedData;
  float slipstreamEffectDuration = 0;  // seconds
  int weeklyChallengeReward = 0;
  int firstFuelGift = 0;
  int firstFuelGiftEnabled = 0;
  // Per location tier, in the order Europe, Asia, NY, USA.
  std::vector<float> tiersXPThreshold;
  std::vector<float> tiersBuyFor;
  std::vector<float> tiersPrices;
  std::vector<CurrencyType> tiersCurrencies;
  std::vector<bool> tiersComingSoon;
  int avgCoinsPerRun = 0;
  int avgXPPerRun = 0;
  bool fpsIsEnabled = false;
  int numScoresOffgameRanks = 50;
  int numScoresIngameRanks = 100;
  std::string facebookPageLink;
  std::vector<float> facebookLoginReward;
  std::vector<CurrencyType> facebookPageCurrency;
  int facebookLoginRewardAfter = 2;
  int facebookInitialCounter = 1;
  int facebookDeltaCounter = 1;
  int facebookMaxTimesShown = 3;
  int facebookDiamondsForInvite = 1;
  NamedValues<float> facebookLoggedPopupData;
  int popupStoreFrequency = -1;
  int popupStoreMaxForSession = -1;
  int checkpointDistance = -1;  // world units
  std::vector<float> checkpointTimes;
  NamedValues<float> checkpointTimeData;
};

/// "cars", "cars_update", "shop", "specials", "boosts" and "save_me": what the player buys.
struct GarageSettings {
  std::map<CarId, PlayerExternalData> carsData;
  NamedValues<CarsUpgradesMultipliers> carsUpgradesMultipliers;  // by car-id name
  NamedValues<float> carsUpgradesDiscount;                       // percent, by car-id name
  std::vector<std::array<int, 2>> shopCoinsData;                 // quantity, price
  std::vector<std::array<int, 2>> shopFuelData;
  bool showCoinsShopPerc = true;
  bool showFuelShopPerc = true;
  std::map<ShopPopupTypes, ShopOffers> offersData;
  std::map<BoosterType, float> boostsData;
  float saveMePopupDuration = 0;  // seconds
  std::vector<float> saveMePopupCost;
  std::map<SaveMeButtonType, std::array<float, 3>> saveMeData;  // multiplier, upgrade, seconds
};

/// "special_cars", the reward sections, "social" and the advertising sections.
struct RewardSettings {
  NamedValues<float> specialCarsData;
  // One entry per special vehicle in the order bigfoot, tank, fire truck, UFO, plane.
  std::vector<int> specialCarsXPLevels;
  std::vector<int> specialCarsLocks;
  std::vector<int> specialCarsPrices;
  std::vector<int> alternativeSpecialCarsPrices;
  std::vector<float> specialCarsUpgrades;

  std::map<WheelItem::Level, std::vector<WheelItem>> wheelData;
  std::array<float, kWheelLevelCount> wheelDataPercentages{-1, -1, -1};
  std::array<int, kWheelLevelCount> wheelDataQuantities{-1, -1, -1};
  int extraSpinQuantity = 0;
  int extraSpinCost = 0;
  float nearMissPercentage = 0;

  std::vector<DailyBonusData> dailyBonusMisteryRewards;
  int recoverStreakCost = 0;
  std::map<int, DailyBonusData> dailyBonusDatas;

  std::optional<NamedValues<int>> levelUpReward;
  std::optional<NamedValues<float>> consumableBonuses;
  std::vector<ConsumableBonus> levelBonuses;
  std::map<int, ConsumableBonus> levelBonusesAlternative;

  int resetGiftAfterDays = 1;
  int maxGifts = 5;
  int resetInvitesAfterDays = 1;
  int maxInvites = 5;
  int diamondsReward = 1;
  float fbAdviseDurationIngame = 0;  // seconds

  bool enableChartboost = false;
  int chartboostLimitPerDay = 0;
  std::optional<InterstitialSettings> interstitials;
  std::optional<VideoAdSettings> videoAds;
  int androidFlurryAdsPriority = 0;
  int androidAdcolonyPriority = 0;
};

/// One set of traffic spawn distances: its start values, their limits and their steps at each checkpoint.
struct TrafficSpawnSet {
  NamedValues<float> init;
  NamedValues<float> limit;
  NamedValues<float> increment;
};

/// "car_physics", "traffic", "power_ups", "obstacles" and "police_and_helicopter": what happens on the road.
struct RoadSettings {
  NamedValues<PlayerPhysicParameters> playerPhysicParameters;
  NamedValues<OpponentPhysicParameters> opponentPhysicParameters;
  float speedReductionPerHit = 0.5f;
  NamedValues<TrafficSpawnSet> trafficData;  // "data", or "data" + range
  NamedValues<NamedValues<float>> powerUpsData;
  NamedValues<int> roadWorksData;
  NamedValues<int> centralMudData;
  int enemiesMinDistanceFromCheckpoint = -1;
  float policeSpawnPercentage = 100;
  NamedValues<std::array<float, 3>> policeSpawnData;  // min, max, percentage
  NamedValues<std::array<float, 2>> helicopterSpawnData;
};

/// Everything that "config.xml" tunes.
struct ConfigurationData {
  int version = 0;
  GeneralSettings general;
  GarageSettings garage;
  RewardSettings rewards;
  RoadSettings road;
};

/// Reads a configuration document: the root's sections in document order. A value that breaks the format (a required
/// attribute or list missing, a number that does not parse, an unknown enumeration name, a key given twice) fails the
/// whole read, naming the section and the value, so that the caller can fall back to another copy.
engine::Result<ConfigurationData> ParseConfiguration(const KVX::XML::XMLNode& root);
/// The same, from text: the document's first element is the root.
engine::Result<ConfigurationData> ParseConfiguration(std::string_view text);
/// Whether the text runs to the end of its root element; the reader gives no error for a cut document.
bool DocumentIsWhole(std::string_view text, const KVX::XML::XMLNode& root);
/// The root's "version", 0 when absent or unreadable.
int DocumentVersion(const KVX::XML::XMLNode& root);

}  // namespace torvane
