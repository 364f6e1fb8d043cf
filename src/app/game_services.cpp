/*
 * Builds the platform services, keeps ownership of them in one object and hands raw pointers to
 * the game's managers, which reach them through static setters and settings structs. Answers from
 * the HTTP client, ads, analytics, cloud, social network and local social API come in through
 * small world systems that poll once per frame. The constructor installs everything before the
 * first scene can ask for it, and the destructor replaces the installed pointers and settings with
 * empty ones while the services still exist. The polling systems belong to the world but refer to
 * services owned here, so the world must not run its input step once these services are gone.
 */
#include "app/game_services.h"

#include "app/decoration_driver_fields.h"
#include "app/game_fields.h"
#include "app/services_driver_fields.h"
#include "engine/io/http_client.h"
#include "engine/scene/layer_table.h"
#include "engine/scene/world.h"
#include "game/audio/sound_switches.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/app/app_services.h"
#include "game/core/app/torvane_core.h"
#include "game/core/core_utils.h"
#include "game/core/native/local_alert_dialog.h"
#include "game/online/http_pl_social_api_implementation.h"
#include "game/online/pl_social_api_manager.h"
#include "game/online/play_fab_manager.h"
#include "game/online/torvane_pl_social_api_data.h"
#include "game/portal/js_caller.h"
#include "game/services/ad_services.h"
#include "game/services/flurry_binding.h"
#include "game/services/ui_video_placeholder_popup.h"
#include "game/social/google_plus/google_plus_adapters.h"
#include "game/social/torvane_facebook_manager.h"
#include "platform/device.h"
#include "platform/java_bridge.h"
#include "platform/local_ads.h"
#include "platform/local_cloud_backend.h"
#include "platform/local_native_helpers.h"
#include "platform/local_notifications.h"
#include "platform/local_page_bridge.h"
#include "platform/local_social_network.h"
#include "platform/outside_services.h"
#include "platform/social_api_service.h"

namespace app {
namespace {

/// Moves the game's HTTP requests on once a frame, before anything reads their results.
class HttpPolling final : public engine::WorldSystem {
 public:
  // Keeps a reference only: the client is owned by GameServices and has to outlive the last Input
  // call.
  explicit HttpPolling(engine::HttpClient& http) : http_(http) {}
  void Input() override { http_.Poll(); }

 private:
  engine::HttpClient& http_;
};

/// Moves the local ads' and analytics' answers on once a frame.
class AdServicesPolling final : public engine::WorldSystem {
 public:
  // One system serves both objects, so ads are always polled before analytics within a frame.
  AdServicesPolling(platform::LocalAds& ads, platform::LoggedOutsideServices& outside) : ads_(ads), outside_(outside) {}
  void Input() override {
    ads_.Poll();
    outside_.Poll();
  }

 private:
  platform::LocalAds& ads_;
  platform::LoggedOutsideServices& outside_;
};

/// Delivers the cloud backend's answers once a frame, before the components' frame steps read them.
class CloudPolling final : public engine::WorldSystem {
 public:
  explicit CloudPolling(platform::CloudBackend& cloud) : cloud_(cloud) {}
  void Input() override { cloud_.Poll(); }

 private:
  platform::CloudBackend& cloud_;
};

/// Delivers the social network's answers once a frame.
class SocialNetworkPolling final : public engine::WorldSystem {
 public:
  explicit SocialNetworkPolling(platform::SocialNetwork& network) : network_(network) {}
  void Input() override { network_.Poll(); }

 private:
  platform::SocialNetwork& network_;
};

/// Delivers the local social API's answers once a frame.
class SocialApiPolling final : public engine::WorldSystem {
 public:
  explicit SocialApiPolling(platform::LocalSocialApiService& api) : api_(api) {}
  void Input() override { api_.Poll(); }

 private:
  platform::LocalSocialApiService& api_;
};

/// The publisher's social API: its server when an address is set, else the stand-in kept in the data folder, which
/// knows the player by the cloud backend's id.
std::unique_ptr<platform::SocialApiService> MakeSocialApi(engine::World& world, engine::HttpClient& http,
                                                          const OnlineSettings& online, const std::string& dataFolder) {
  // The server-backed service gets no polling system of its own here: it is given the shared HTTP
  // client, which HttpPolling already moves on each frame.
  if (!online.socialApiAddress.empty()) {
    return std::make_unique<platform::HttpSocialApiService>(http, online.socialApiAddress);
  }
  platform::LocalSocialApiSettings local;
  // The empty check keeps an empty folder from turning into "/social_api.json" at the file system
  // root. With the folder "data" the path becomes "data/social_api.json".
  local.file = dataFolder.empty() ? std::string() : dataFolder + "/social_api.json";
  // The three callbacks capture nothing and look up their manager on each call. The service can
  // therefore be made before those managers exist, and it sees a later login or logout. Until the
  // cloud login is done, the player id is an empty string.
  local.playerId = [] {
    const PlayFabManager* cloud = PlayFabManager::Instance();
    return cloud && cloud->IsLogin() ? cloud->PlayFabID() : std::string();
  };
  // The friends who play are the social network's friends, while a user is logged in to it.
  local.friends = [] {
    std::vector<platform::LocalSocialFriend> friends;
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    // No manager and no logged-in user look the same to the caller: an empty friend list.
    if (!social || !social->IsLoggedIn()) return friends;
    for (const auto& [id, name] : social->FriendsDictionary()) friends.push_back({id, name});
    return friends;
  };
  local.levelAndExperienceFields = [] {
    const TorvanePlSocialApiData* data = TorvanePlSocialApiData::Instance();
    return data ? std::pair(data->levelPropertyName, data->experiencePropertyName)
                : std::pair<std::string, std::string>();
  };
  // Held by its concrete type because the polling system needs a LocalSocialApiService; the return
  // then converts it to the base pointer. That move leaves the object at the same address, so the
  // system's reference stays valid.
  auto service = std::make_unique<platform::LocalSocialApiService>(std::move(local));
  world.AddSystem(std::make_unique<SocialApiPolling>(*service));
  return service;
}

}  // namespace

// Preferences and device are borrowed: their addresses go into several global settings below, so
// both must outlive this object. Members are built in the header's declaration order, and
// socialApi_ stays null until the body, since it is made from the finished HTTP client and may
// register a system with the world.
GameServices::GameServices(engine::World& world, engine::Preferences& preferences, platform::Device& device,
                           const OnlineSettings& online, const std::string& dataFolder)
    : http_(std::make_unique<engine::HttpClient>()),
      native_(std::make_unique<platform::LocalNativeHelpers>(
          platform::LocalNativeHelpersSettings{.presentAlert = LocalAlertDialog::Present})),
      page_(std::make_unique<platform::LocalPageBridge>(online.pageAddress)),
      ads_(std::make_unique<platform::LocalAds>(
          platform::LocalAdsSettings{.presentVideo = UIVideoPlaceholderPopup::Present})),
      notifications_(std::make_unique<platform::ListedNotifications>()),
      outside_(std::make_unique<platform::LoggedOutsideServices>()),
      cloud_(std::make_unique<platform::LocalCloudBackend>(dataFolder.empty() ? std::string()
                                                                              : dataFolder + "/cloud_backend.txt")),
      java_(std::make_unique<platform::LocalJavaBridge>()),
      social_(std::make_unique<platform::LocalSocialNetwork>(dataFolder.empty() ? std::string()
                                                                                : dataFolder + "/social_network.txt")) {
  com::pellora::JSCaller::UsePage(page_.get());
  world.AddSystem(std::make_unique<HttpPolling>(*http_));
  world.AddSystem(std::make_unique<AdServicesPolling>(*ads_, *outside_));
  // One logging object fills the push, analytics and store roles, so all three pointers lead to
  // outside_.
  SetAdServices({.ads = ads_.get(),
                 .notifications = notifications_.get(),
                 .push = outside_.get(),
                 .analytics = outside_.get(),
                 .store = outside_.get(),
                 .preferences = &preferences});
  SetAdServiceSettings({.adTagServerAddress = online.adTagServerAddress,
                        .adTagLocation = online.adTagLocation,
                        .storeAddress = online.storeAddress,
                        .applicationId = online.applicationId,
                        .bannerUnitId = online.bannerUnitId,
                        .interstitialUnitId = online.interstitialUnitId,
                        .rewardedVideoUnitId = online.rewardedVideoUnitId,
                        .pushApplicationId = online.pushApplicationId});
  world.AddSystem(std::make_unique<CloudPolling>(*cloud_));
  PlayFabManager::UseBackend(cloud_.get());
  PlayFabManager::UseDeviceId(device.UniqueId());
  world.AddSystem(std::make_unique<SocialNetworkPolling>(*social_));
  // The two parts are joined with no separator, so the store address must already end with
  // whatever comes before the id: "page?id=" and "game" give "page?id=game". The configuration's
  // store page below is joined in the same way.
  const std::string storePage = online.storeAddress + online.applicationId;
  // Shared links use the short link when one is set and fall back to the full store page.
  TorvaneFacebookManager::UseSettings({.network = social_.get(),
                                       .appId = "torvane-local",
                                       .bitLyLink = online.storeShortLink.empty() ? storePage : online.storeShortLink,
                                       .feedPictureAddress = online.feedPictureAddress});
  JavaNativeGooglePlusImplementation::UseBridge(java_.get());
  KVX::Flurry::FlurryBinding::UseBridge(java_.get());
  // socialApi_ is the last member declared, so it is destroyed first, while the HTTP client it may
  // refer to is still alive.
  socialApi_ = MakeSocialApi(world, *http_, online, dataFolder);
  HttpPlSocialApiImplementation::UseService(socialApi_.get());
  PlSocialApiManager::UseKeys(online.socialApiKey, online.socialApiHmacKey);
  KVX::Core::CoreUtils::SetApplicationDataPath(dataFolder);

  ServicesSettings services;
  services.timeServiceAddress = online.timeServiceAddress;
  services.cipherKey = online.cipherKey;
  SetServicesSettings(std::move(services));
  SetAppServices({.preferences = &preferences, .http = http_.get(), .device = &device, .native = native_.get()});
  // The player's music and sound switches outlive the session.
  SoundSwitches::UsePreferences(&preferences);

  torvane::ConfigurationSettings configuration;
  configuration.contentServerAddress = online.contentServerAddress;
  configuration.archivePassword = online.archivePassword;
  configuration.storePageAddress = online.storeAddress + online.applicationId;
  configuration.dataFolder = dataFolder;
  configuration.plainPreferences = &preferences;
  configuration.device = &device;
  // Set before the link below is installed, because that link is what brings the loader's instance
  // up and the loader should find its settings in place.
  TorvaneDataLoader::SetSettings(std::move(configuration));

  // The start-up component loads and saves the profile, and has the configuration parsed from its first frame.
  AppLinks links = PlayerPersistentData::CoreLinks();
  // The returned instance is dropped: the call is made for its effect, and runs when the link is
  // invoked, not here.
  links.ensureConfiguration = [] { TorvaneDataLoader::Instance(); };
  SetAppLinks(std::move(links));
  AddGameFields();
  AddServicesDriverFields();
  AddDecorationDriverFields();
}

// Members are destroyed only after this body ends, so each pointer is withdrawn while its target
// still exists. A manager that outlives this object is then left without a service instead of with
// a dangling pointer. Any new raw pointer handed out in the constructor needs a matching reset
// here.
GameServices::~GameServices() {
  TorvaneFacebookManager::UseSettings({});
  JavaNativeGooglePlusImplementation::UseBridge(nullptr);
  KVX::Flurry::FlurryBinding::UseBridge(nullptr);
  HttpPlSocialApiImplementation::UseService(nullptr);
  PlSocialApiManager::UseKeys({}, {});
  PlayFabManager::UseBackend(nullptr);
  com::pellora::JSCaller::UsePage(nullptr);
  SetAppLinks({});
  // Drops the settings that carry the raw preferences and device pointers, which this object does
  // not own.
  TorvaneDataLoader::SetSettings({});
  SoundSwitches::UsePreferences(nullptr);
  // Takes back the pointers to the ads, notifications and logging objects, along with the borrowed
  // preferences.
  SetAdServices({});
  SetAdServiceSettings({});
  ResetAppServices();
}

}  // namespace app
