/*
 * Counts application starts in the preferences and uses that number, the accepted flag and an
 * in-memory counter to decide when ShowRate opens the rating popup.
 */
#include "game/services/game_play_manager.h"

#include "engine/io/preferences.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/services/ad_services.h"
#include "platform/outside_services.h"

#include <fmt/format.h>

void GamePlayManager::Describe(engine::TypeInfo<GamePlayManager>& type) {
  type.Field("popupRate", &GamePlayManager::popupRate).Handler("ShowRate", &GamePlayManager::ShowRate);
}

void GamePlayManager::OnBegin() {
  if (engine::Preferences* preferences = GetAdServices().preferences) {
    // A missing key reads as 0, so the first start stores 1 and ShowRate stays silent until the
    // second.
    preferences->SetInt(kPlayCountKey, preferences->GetInt(kPlayCountKey, 0) + 1);
  }
}

void GamePlayManager::ShowRate() {
  const engine::Preferences* preferences = GetAdServices().preferences;
  if (!preferences) return;
  if (preferences->GetInt(kRateGameKey, 0) != 0 || preferences->GetInt(kPlayCountKey, 0) < 2) return;
  // Only calls that pass the checks above are counted, so the popup opens on the 3rd, 6th and 9th
  // of them.
  count += 1;
  // The popup lives in the menus' scene, loaded after this persistent manager: it is found there the first time.
  if (!popupRate) popupRate = GetWorld().FindPath(kRatePopupPath);
  if (count % 3 == 0) {
    if (engine::Node* popup = popupRate.Get()) popup->SetActive(true);
  }
}

void GamePlayManager::AcceptRate(std::string_view applicationId) {
  const std::string& storeAddress = GetAdServiceSettings().storeAddress;
  if (platform::StoreLink* store = GetAdServices().store; store && !storeAddress.empty())
    store->Open(fmt::format("{}{}", storeAddress, applicationId));
  // The flag is set even when no store link or address was there to open.
  if (engine::Preferences* preferences = GetAdServices().preferences) preferences->SetInt(kRateGameKey, 1);
}

TORVANE_REGISTER(GamePlayManager);
