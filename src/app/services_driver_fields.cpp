#include "app/services_driver_fields.h"

#include "app/driver_fields.h"
#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/hud/chase/torvane_fb_friends_spawner.h"
#include "game/run/boosters/torvane_booster.h"
#include "game/services/ad_services.h"
#include "game/services/game_play_manager.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/social/torvane_facebook_manager.h"
#include "game/social/ui_fb_friends_popup.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/text/ui_text_field.h"
#include "platform/local_notifications.h"
#include "platform/local_social_network.h"

namespace app {

void AddServicesDriverFields() {
  // Application starts, as the ads and the rating prompt count them.
  DriverFields::Add("socialLoggedIn", [](engine::World&) -> FieldValue {
    const TorvaneFacebookManager* social = TorvaneFacebookManager::Instance();
    return social && social->IsLoggedIn();
  });
  // Log-in dialogs the desktop's social network opened: one press of a log-in button opens one.
  DriverFields::Add("socialLoginDialogs", [](engine::World&) -> FieldValue {
    const auto* local = dynamic_cast<const platform::LocalSocialNetwork*>(TorvaneFacebookManager::Settings().network);
    return int64_t{local ? local->LoginDialogsOpened() : -1};
  });
  // The name on the leaderboards page's row marked as the player's own; "none" when no row is.
  DriverFields::Add("rankingsOwnName", [](engine::World&) -> FieldValue {
    const UIManager* ui = UIManager::Instance();
    const UIPage* page = ui ? ui->GetPage(kRankingsPage) : nullptr;
    engine::Node* scrollerNode = page ? page->GetNode()->FindChild("Scroller/RankingScroller") : nullptr;
    const UIScroller* scroller = scrollerNode ? scrollerNode->Get<UIScroller>() : nullptr;
    engine::Node* rows = scroller ? scroller->OffsetNode() : nullptr;
    for (int i = 0; rows && i < rows->ChildCount(); ++i) {
      engine::Node* row = rows->Child(i);
      const engine::Node* own = row->FindChild("backgrounds/bg_you");
      const engine::Node* name = row->FindChild("player_name");
      if (!own || !own->ActiveSelf() || !name || !name->Get<UITextField>()) continue;
      return name->Get<UITextField>()->text;
    }
    return std::string("none");
  });
  // The friends popup is shown and its loading indicator turns.
  DriverFields::Add("friendsLoading", [](engine::World&) -> FieldValue {
    const UIManager* ui = UIManager::Instance();
    const UIPopup* popup = ui ? ui->GetPopup(kFBFriendsPopup) : nullptr;
    const auto* friends = popup ? popup->GetNode()->Get<UIFBFriendsPopup>() : nullptr;
    return friends && popup->GetNode()->ActiveInHierarchy() && friends->stillLoading &&
           friends->stillLoading->ActiveInHierarchy();
  });
  // The chase's road markers: placed in this run, and of those the ones still ahead of or beside the car.
  DriverFields::Add("rivalMarkers", [](engine::World&) -> FieldValue {
    const TorvaneFBFriendsSpawner* spawner = TorvaneFBFriendsSpawner::Find();
    return int64_t{spawner ? spawner->MarkersPlaced() : -1};
  });
  DriverFields::Add("rivalMarkersOnRoad", [](engine::World&) -> FieldValue {
    const TorvaneFBFriendsSpawner* spawner = TorvaneFBFriendsSpawner::Find();
    return int64_t{spawner ? spawner->MarkersOnRoad() : -1};
  });
  DriverFields::Add("plays", [](engine::World&) -> FieldValue {
    const engine::Preferences* preferences = GetAdServices().preferences;
    return int64_t{preferences ? preferences->GetInt(GamePlayManager::kPlayCountKey, 0) : 0};
  });
  // Reward pages that asked for the rating prompt in this process.
  DriverFields::Add("rateChecks", [](engine::World&) -> FieldValue {
    const GamePlayManager* plays = GamePlayManager::s_Instance();
    return int64_t{plays ? plays->count : 0};
  });
  DriverFields::Add("ratePopup", [](engine::World& world) -> FieldValue {
    const engine::Node* popup = world.FindPath(GamePlayManager::kRatePopupPath);
    return popup && popup->ActiveInHierarchy();
  });
  // Local notifications waiting to be shown while the game is away.
  DriverFields::Add("notifications", [](engine::World&) -> FieldValue {
    const auto* listed = dynamic_cast<const platform::ListedNotifications*>(GetAdServices().notifications);
    return int64_t{listed ? static_cast<int64_t>(listed->Pending().size()) : 0};
  });
  // Every notification scheduled so far, and those cancelled because the game came back first.
  DriverFields::Add("notificationsScheduled", [](engine::World&) -> FieldValue {
    const auto* listed = dynamic_cast<const platform::ListedNotifications*>(GetAdServices().notifications);
    return int64_t{listed ? listed->ScheduledSoFar() : 0};
  });
  DriverFields::Add("notificationsCancelled", [](engine::World&) -> FieldValue {
    const auto* listed = dynamic_cast<const platform::ListedNotifications*>(GetAdServices().notifications);
    return int64_t{listed ? listed->CancelledSoFar() : 0};
  });
  // Rewarded videos counted today, all kinds together and the save-me, booster and fuel ones.
  DriverFields::Add("videosToday", [](engine::World&) -> FieldValue {
    const TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance();
    return int64_t{days ? days->VideosShownToday() : 0};
  });
  DriverFields::Add("saveMeVideosToday", [](engine::World&) -> FieldValue {
    const TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance();
    return int64_t{days ? days->FreeSaveMeVideosShownToday() : 0};
  });
  DriverFields::Add("boosterVideosToday", [](engine::World&) -> FieldValue {
    const TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance();
    return int64_t{days ? days->BoosterVideosShownToday() : 0};
  });
  // Boosters equipped for the next run, packs aside.
  DriverFields::Add("boostersEquipped", [](engine::World&) -> FieldValue {
    int64_t equipped = 0;
    for (const TorvaneBooster::Booster& booster : TorvaneBooster::Instance().Boosters()) {
      if (booster.equipped && booster.type != torvane::BoosterType::SurprisePack &&
          booster.type != torvane::BoosterType::MultiplePack)
        ++equipped;
    }
    return equipped;
  });
  // Surprise packs the player holds, and whether one is equipped for the next run.
  DriverFields::Add("surprisePacks", [](engine::World&) -> FieldValue {
    TorvaneBooster::Booster* pack = TorvaneBooster::Instance().GetBoosterById(torvane::BoosterType::SurprisePack);
    return int64_t{pack ? pack->quantity : 0};
  });
  DriverFields::Add("surpriseEquipped", [](engine::World&) -> FieldValue {
    TorvaneBooster::Booster* pack = TorvaneBooster::Instance().GetBoosterById(torvane::BoosterType::SurprisePack);
    return pack && pack->equipped;
  });
}

}  // namespace app
