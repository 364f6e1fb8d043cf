#pragma once

#include "engine/base/result.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/config/data/configuration_data.h"
#include "game/config/loader/configuration_settings.h"
#include "game/config/locale/translations.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class HttpClient;
}

/// Owns every tuning value and every translated text. It lives on a persistent object of the start-up scene and is
/// reached through `Instance`, whose first call reads the configuration: the archive downloaded at an earlier launch
/// (or at this one, if it arrived first) where its files are newer than the built-in ones, else the built-in files.
///
/// When a content server is set, each launch downloads the archive in the background. A download replaces the stored
/// archive only once it has been read whole, opened with the password and parsed, and is newer; anything else leaves
/// the stored one and logs one line that says why.
///
/// Getters hand out the loader's own tables; callers do not keep references past the loader. Strict getters (those
/// without a caller's default) log the missing key and return an empty value.
class TorvaneDataLoader : public engine::Component {
  TORVANE_COMPONENT(TorvaneDataLoader, engine::Component)

 public:
  using ConfigurationSettings = torvane::ConfigurationSettings;
  using CarId = torvane::CarId;
  using CarsUpgradesMultipliers = torvane::CarsUpgradesMultipliers;

  static constexpr std::string_view configurationZipFile = "config_v4.zip";
  static constexpr std::string_view versionFile = "versions.txt";
  static constexpr std::string_view configurationFile = "config.xml";
  static constexpr std::string_view localizationFile = "translations.xml";

  TorvaneDataLoader();
  ~TorvaneDataLoader() override;
  static void Describe(engine::TypeInfo<TorvaneDataLoader>& type);

  /// Replaces the settings for loaders created from now on.
  static void SetSettings(ConfigurationSettings settings);
  static const ConfigurationSettings& Settings();

  /// The loader, having read the configuration if nothing had yet; null while none exists. From code that the
  /// read itself runs, the loader as it stands (its defaults), and nothing starts again.
  static TorvaneDataLoader* Instance();
  /// The loader as it stands, parsed or not; reads nothing.
  static TorvaneDataLoader* Existing() { return instance.Get(); }
  bool DataIsLoaded() const { return dataLoaded; }

  void OnCreate();
  void OnDestroy();

  /// Chooses the source of the two files and parses them.
  void TryLoadingXMLsFromZip();
  /// Parses a configuration text. With `checkVersion`, the text is a downloaded one, used only when it is whole and
  /// newer than the built-in file; otherwise the built-in file serves.
  void ParseConfigXML(std::string_view dataText, bool checkVersion);
  void ParseLocalizationXML(std::string_view localeText, bool checkVersion);
  void ParseVersionNumberFile(std::string_view) {}

  /// Full path of the stored archive; empty when no data folder is set.
  std::string StoredArchivePath() const;
  /// The versions of the files in use: the root's "version" of each.
  int ConfigurationVersion() const { return data.version; }
  int LocalizationVersion() const { return translations.Version(); }
  /// Whether a request is still on its way, even one whose archive will only serve the next launch.
  bool DownloadRunning() const { return archiveRequestRunning || downloadingVersionFile; }
  /// Everything parsed, for readers that want a whole section.
  const torvane::ConfigurationData& Data() const { return data; }

  // ---- texts ----
  std::string GetLocaleString(std::string_view str) const { return GetLocaleStringWithLocale(localeToUse, str); }
  std::string GetLocaleStringWithLocale(std::string_view locale, std::string_view str) const;
  const std::string& LocaleToUse() const { return localeToUse; }

  // ---- "general" ----
  int GetTiersCount() const { return data.general.tiersCount; }
  int GetMaxPlayerLevel() const { return data.general.maxPlayerLevel; }
  float GetMissionsModificationsData(std::string_view key, float defaultValue) const;
  float GetMissionsRewardData(std::string_view key, float defaultValue) const;
  int GetSkipPopupData(std::string_view key, int defaultValue) const;
  float GetPercentageForceSpecialVehicle() const { return data.general.percentageForceSpecialVehicle; }
  int GetInitialDiamonds() const { return data.general.initDiamonds; }
  int GetInitialCoins() const { return data.general.initCoins; }
  const std::array<float, 3>& GetSlideshowData() const { return data.general.slideshowData; }
  const std::array<float, 3>& GetTurboCameraData() const { return data.general.turboCameraData; }
  const std::array<float, 3>& GetFinalCameraData() const { return data.general.finalCameraData; }
  float GetCollisionProtectionTime() const { return data.general.protectFromCollisionTime; }
  int GetFuelVisibleInBar() const { return data.general.fuelVisibleInBar; }
  int GetTimeToWaitToShowTrucksAdvise() const { return data.general.timeToWaitToShowTrucksAdvise; }
  int GetTimeToWaitToShowReachRankAdvise() const { return data.general.timeToWaitToShowReachRank; }
  float GetFuelFreezeTime() const { return data.general.fuelFreezeDuration; }
  float GetFuelFreezeNotificationTime() const { return data.general.fuelFreezeNotificationAdvance; }
  float GetFuelSingleRefillTime() const { return data.general.fuelSingleRefillTime; }
  std::array<float, 3> GetSlipstreamRewardData() const;
  std::array<int, 2> GetCrashData() const;
  /// The helicopter cone's coins per interval and the interval (the road's helicopters: GetHelicopterData(name)).
  std::array<float, 2> GetHelicopterData() const;
  int GetMissionsXpData() const { return data.general.missionsXPIncrement; }
  int GetMissionsCostData() const { return data.general.missionsCostIncrement; }
  float GetTurboDuration() const { return data.general.turboDuration; }
  float GetSlipstreamData(std::string_view key) const;
  bool HasSlipstreamData(std::string_view key) const;
  bool SlipstreamAdvancedDataValid() const { return data.general.slipstreamAdvancedData.has_value(); }
  /// "acceleration_list" for that name, "deltaSpeed_list" for any other.
  const std::vector<float>& GetSlipstreamAdvancedData(std::string_view list) const;
  float GetSlipStreamFromTruckDuration() const { return data.general.slipstreamEffectDuration; }
  int GetWeeklyChallengeReward() const { return data.general.weeklyChallengeReward; }
  int GetFirstFuelGift() const { return data.general.firstFuelGift; }
  bool GetFirstFuelGiftEnabled() const { return data.general.firstFuelGiftEnabled == 1; }
  // Per location tier, Europe, Asia, NY, USA; empty when the file gives none.
  const std::vector<float>& GetTiersPlayerLevelThreshold() const { return data.general.tiersXPThreshold; }
  const std::vector<float>& GetTiersBuyFor() const { return data.general.tiersBuyFor; }
  const std::vector<float>& GetTiersPrices() const { return data.general.tiersPrices; }
  const std::vector<torvane::CurrencyType>& GetTiersCurrencies() const { return data.general.tiersCurrencies; }
  const std::vector<bool>& GetTiersComingSoon() const { return data.general.tiersComingSoon; }
  int GetAvgCoinsForRun() const { return data.general.avgCoinsPerRun; }
  int GetAvgXPForRun() const { return data.general.avgXPPerRun; }
  bool GetFpsIsEnabled() const { return data.general.fpsIsEnabled; }
  int GetNumScoresOffgameRanks() const { return data.general.numScoresOffgameRanks; }
  int GetNumScoresIngameRanks() const { return data.general.numScoresIngameRanks; }
  /// Always the store page of the settings, whatever the file says.
  const std::string& GetFacebookPageLink() const { return Settings().storePageAddress; }
  const std::vector<float>& GetFacebookReward() const { return data.general.facebookLoginReward; }
  const std::vector<torvane::CurrencyType>& GetFacebookRewardCurrency() const {
    return data.general.facebookPageCurrency;
  }
  int GetFacebookRewardAppearAfter() const { return data.general.facebookLoginRewardAfter; }
  /// Initial counter, counter step, most times shown.
  std::array<int, 3> GetFacebookPopupData() const;
  int GetFacebookDiamondsForInvite() const { return data.general.facebookDiamondsForInvite; }
  float GetFacebookLoggedPopupData(std::string_view key) const;
  /// Frequency, most per session.
  std::array<int, 2> GetPopupStoreData() const;
  int GetCheckpointDistance() const { return data.general.checkpointDistance; }
  const std::vector<float>& GetCheckpointTimes() const { return data.general.checkpointTimes; }
  float GetCheckpointData(std::string_view key) const;

  // ---- garage, shops, boosters, save-me ----
  const torvane::PlayerExternalData& GetPlayerData(CarId carId) const;
  CarsUpgradesMultipliers GetCarUpgradeMultiplierData(CarId carId) const;
  /// Percent; 0 when the car has none.
  float GetCarsUpgradesDiscount(CarId carId) const;
  /// Quantity and price of each pack: the coin packs for Money, the fuel packs for Fuel and FuelFreeze; empty for
  /// any other tab.
  const std::vector<std::array<int, 2>>& GetShopData(torvane::ShopPopupTypes shopType) const;
  bool GetShowShopPerc(torvane::ShopPopupTypes shopType) const;
  /// The marked packs of a tab; none marked when the file lists none for it.
  const torvane::ShopOffers& GetOffersData(torvane::ShopPopupTypes type) const;
  float GetBoostPrice(torvane::BoosterType type) const;
  float GetSaveMeDuration() const { return data.garage.saveMePopupDuration; }
  const std::vector<float>& GetSaveMeCost() const { return data.garage.saveMePopupCost; }
  /// Multiplier, upgrade, seconds.
  const std::array<float, 3>& GetSaveMeData(torvane::SaveMeButtonType type) const;

  // ---- special vehicles, rewards, social, advertising ----
  float GetSpecialCarData(std::string_view key) const;
  // Copies with one entry per special vehicle (bigfoot, tank, fire truck, UFO, plane); a vehicle the file does not
  // give reads as locked, with no level or price (-1).
  std::vector<int> GetSpecialCarsLockData() const;
  std::vector<int> GetSpecialCarsXPLevelsData() const;
  std::vector<int> GetSpecialCarsPriceData() const;
  std::vector<int> GetAlternativeSpecialCarsPriceData() const;
  std::vector<float> GetSpecialCarsUpgradeData() const;
  const std::vector<torvane::WheelItem>& GetWheelData(torvane::WheelItem::Level rewardLevel) const;
  /// -1 when the level is not configured.
  float GetWheelDataPercentage(torvane::WheelItem::Level rewardLevel) const;
  int GetWheelDataQuantities(torvane::WheelItem::Level rewardLevel) const;
  /// Quantity, cost.
  std::array<int, 2> GetExtraSpinData() const;
  float GetNearMissPercentage() const { return data.rewards.nearMissPercentage; }
  const torvane::DailyBonusData& GetBonusDataById(int bonusId) const;
  int GetActiveDailyBonusesNumber() const { return static_cast<int>(data.rewards.dailyBonusDatas.size()); }
  int GetRecoverStreakCost() const { return data.rewards.recoverStreakCost; }
  const std::vector<torvane::DailyBonusData>& GetDailyBonusMisteryReward() const {
    return data.rewards.dailyBonusMisteryRewards;
  }
  int GetLevelUpRewardData(std::string_view key, int defaultValue) const;
  float GetConsumableBonusesData(std::string_view key, float defaultValue) const;
  int GetLevelBonusCount() const { return static_cast<int>(data.rewards.levelBonuses.size()); }
  const torvane::ConsumableBonus& GetLevelBonus(int index) const;
  /// The configured replacement for that level, else diamonds by the level-up rule.
  torvane::ConsumableBonus GetLevelBonusAlternative(int level) const;
  int GetDaysResetGifts() const { return data.rewards.resetGiftAfterDays; }
  int GetMaxGifts() const { return data.rewards.maxGifts; }
  int GetDaysResetInvites() const { return data.rewards.resetInvitesAfterDays; }
  int GetMaxInvites() const { return data.rewards.maxInvites; }
  int GetInviteDiamondsReward() const { return data.rewards.diamondsReward; }
  float GetFBAdviseDuration() const { return data.rewards.fbAdviseDurationIngame; }
  bool GetChartboostEnabled() const { return data.rewards.enableChartboost; }
  int GetChartboostLimitPerDay() const { return data.rewards.chartboostLimitPerDay; }
  int GetAndroidFlurryAdsPriority() const { return data.rewards.androidFlurryAdsPriority; }
  int GetAndroidAdcolonyPriority() const { return data.rewards.androidAdcolonyPriority; }
  /// What the file says for the interstitial and rewarded-video services; none when the section is missing.
  const std::optional<torvane::InterstitialSettings>& GetInterstitialSettings() const {
    return data.rewards.interstitials;
  }
  const std::optional<torvane::VideoAdSettings>& GetVideoAdSettings() const { return data.rewards.videoAds; }

  // ---- road ----
  const torvane::PlayerPhysicParameters& GetPlayerPhysicData(std::string_view type) const;
  /// The share of speed kept after a hit, in [0, 1].
  float GetPlayerSpeedReductionPerHit() const;
  const torvane::OpponentPhysicParameters& GetOpponentPhysicData(std::string_view type) const;
  /// `type` "init", "limit" or "increment" of the set "data"; -1 for an empty or other type.
  float GetTrafficData(std::string_view type, std::string_view key) const;
  float GetPowerUpsData(std::string_view type, std::string_view key) const;
  float GetRoadworksData(std::string_view key) const;
  float GetCentralMudData(std::string_view key) const;
  int GetEnemiesMinDistanceFromCheckpoint() const { return data.road.enemiesMinDistanceFromCheckpoint; }
  float GetPoliceSpawnPercentage() const { return data.road.policeSpawnPercentage; }
  /// Minimum and maximum distance, percentage.
  const std::array<float, 3>& GetPoliceData(std::string_view key) const;
  const std::array<float, 2>& GetHelicopterData(std::string_view key) const;

  /// For tests, which start each case with no loader and the default settings.
  static void ResetForTests();

  /// Content paths of the built-in files.
  std::string configuration = "config/config.xml";
  std::string localization = "config/translations.xml";
  /// The built-in version text, the fall-back of the downloaded one; empty: none.
  std::string version;

 private:
  engine::Routine DownloadVersionFile();
  engine::Routine DownloadZip();
  /// Keeps a downloaded archive when it is whole, opens with the password, parses and is newer than what serves.
  engine::Status StoreDownloadedArchive(std::span<const uint8_t> bytes);
  void LoadFirstTime();
  std::string BuiltInText(const std::string& path) const;
  std::string DownloadUrl(std::string_view file) const;
  void UseBuiltInConfiguration();
  void UseBuiltInLocalization();

  int lastVersionNumber = 0;
  bool dataLoaded = false;
  bool downloadingVersionFile = false;
  bool downloadingZip = false;
  bool stopDownloading = false;
  bool dataParsing = false;
  bool archiveRequestRunning = false;
  std::string versionString;
  std::string localeToUse = "en";
  double startTime = 0;

  torvane::ConfigurationData data;
  torvane::Translations translations;
  std::unique_ptr<engine::HttpClient> http;

  inline static engine::Ref<TorvaneDataLoader> instance;
};

/// The text of `key` in the player's language; the key itself while no loader exists.
std::string LocaleText(std::string_view key);
