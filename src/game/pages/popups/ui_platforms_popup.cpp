/*
 * Paces a promotion popup by counting plays. ShowPopupCheck adds a play and compares the count
 * with a threshold and the earlier shows with a cap; a set flag then leads to OnShowPopup, which
 * opens the popup and moves the threshold on. OnCreate reads the counters from the encrypted store
 * and SaveData writes them back, so changes in between live only in memory. The configuration,
 * when there is one, replaces the step and the cap at each enabling.
 */
#include "game/pages/popups/ui_platforms_popup.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/prefs/encrypted_player_prefs.h"
#include "game/pages/common/page_services.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"

#include <fmt/format.h>

TORVANE_REGISTER(UIPlatformsPopup);

void UIPlatformsPopup::Describe(engine::TypeInfo<UIPlatformsPopup>& type) {
  type.Field("maxShownPerSession", &UIPlatformsPopup::maxShownPerSession)
      .Field("gameVersion", &UIPlatformsPopup::gameVersion)
      .Handler("Signal_OnOkButtonRelease", &UIPlatformsPopup::Signal_OnOkButtonRelease);
}

std::string UIPlatformsPopup::Key(std::string_view prefix) const { return fmt::format("{}{}", prefix, gameVersion); }

void UIPlatformsPopup::OnCreate() {
  if (UIPlatformsPopup* other = Instance(); other && other != this) {
    engine::Log::Error("UIPlatformsPopup: a second promotion popup in the scene");
  }
  RegisterInstance();
  pages::SetText(GetNode(), "content/popupTextField", LocaleText("web_mobilepromo_tag"));
  pages::SetText(GetNode(), "content/OkButton/tfLabel", LocaleText("skip"));
  // The current members serve as fallbacks: a game version with nothing stored yet starts from the
  // header's 0 plays, threshold 1 and 0 shows.
  playsCounter = EncryptedPlayerPrefs::GetInt(Key("bip_playsCounter_"), playsCounter);
  playsThreshold = EncryptedPlayerPrefs::GetInt(Key("bip_playsThreshold_"), playsThreshold);
  shownCounter = EncryptedPlayerPrefs::GetInt(Key("bip_shownCounter_"), shownCounter);
  showPopup = EncryptedPlayerPrefs::GetInt(Key("bip_showPopup_"), showPopup ? 1 : 0) == 1;
}

void UIPlatformsPopup::OnEnable() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->InitializeBackground(GetNode()->FindChild("background/bg_black_gradient"));
  }
  pages::SetText(GetNode(), "content/OkButton/tfLabel", LocaleText("ok"));
  ReadConfiguration();
}

void UIPlatformsPopup::OnDestroy() {
  if (Instance() == this) UnregisterInstance();
}

void UIPlatformsPopup::ReadConfiguration() {
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!loader) return;
  // The pair's order matters: the step between shows comes first, the cap second.
  const std::array<int, 2> store = loader->GetPopupStoreData();
  thresholdIncrement = store[0];
  maxShownPerSession = store[1];
}

bool UIPlatformsPopup::WillShow() const {
  // The + 1 stands for the play that ShowPopupCheck adds before it compares. With 5 plays,
  // threshold 6, one show and a cap of 2, 5 + 1 >= 6 and 1 < 2 give true.
  return playsCounter + 1 >= playsThreshold && shownCounter < maxShownPerSession;
}

void UIPlatformsPopup::ShowPopupCheck() {
  playsCounter += 1;
  if (playsCounter >= playsThreshold) showPopup = shownCounter < maxShownPerSession;
  engine::Log::Info("BUYIT data: {}/{} {}/{}", playsCounter, playsThreshold, shownCounter, maxShownPerSession);
  if (showPopup) OnShowPopup();
}

void UIPlatformsPopup::OnShowPopup() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(kPlatformsPopup);
  }
  if (!showPopup) engine::Log::Error("UIPlatformsPopup: shown while not due");
  showPopup = false;
  shownCounter += 1;
  // Counted from the plays so far, not from the old threshold: with a step of 5, a show at play 1
  // puts the threshold at 6.
  playsThreshold = playsCounter + thresholdIncrement;
}

// ShowPopupCheck and OnShowPopup do not write the store, so a caller must run this for their
// counts to last.
void UIPlatformsPopup::SaveData() const {
  EncryptedPlayerPrefs::SetInt(Key("bip_playsCounter_"), playsCounter);
  EncryptedPlayerPrefs::SetInt(Key("bip_playsThreshold_"), playsThreshold);
  EncryptedPlayerPrefs::SetInt(Key("bip_shownCounter_"), shownCounter);
  EncryptedPlayerPrefs::SetInt(Key("bip_showPopup_"), showPopup ? 1 : 0);
  EncryptedPlayerPrefs::Save();
}

void UIPlatformsPopup::Signal_OnOkButtonRelease(UIButton*) {
  if (UIRoot* root = UIRoot::Instance()) root->PauseExperienceBarAnimation(false);
  pages::Click();
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) transitions->ClosePopup();
  UIManager* ui = UIManager::Instance();
  // The active page is told after the close has been asked for; without a UI manager or an active
  // page nobody is told.
  if (ui && ui->ActivePage()) ui->ActivePage()->GetNode()->Send(engine::Name("OnPlatformsPopupClosed"));
}
