/*
 * Shows one save-me offer and carries out the continue it sells. The popup fills the card through
 * SetItemValues and SetOpponentValues, and those stored values are what DoSaveMe later charges and
 * sends to the run. The pay button and the video reward both end in DoSaveMe, the second without
 * payment and at the end of the frame. A continue restores the HUD, tells the run which help to
 * give, reports back to the popup through `parent` and then clears the offer from the popup stack.
 */
#include "game/hud/save_me/ui_save_me_item.h"

#include "engine/physics/physics_2d.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/hud/chase/torvane_ingame_hi_score_check.h"
#include "game/hud/hud_nodes.h"
#include "game/hud/hud_text.h"
#include "game/hud/ingame/ui_ingame_page.h"
#include "game/hud/save_me/ui_save_me_popup.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/services/admob_control.h"
#include "game/services/torvane_coins_service.h"
#include "game/services/torvane_days_counter_for_advertising.h"
#include "game/social/types/social_types.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UISaveMeItem);

namespace {
using engine::Name;

using hud::SetActive;

/// The run's answer to each offer, by `SaveMeButtonType` value.
constexpr std::array<const char*, 3> kContinueMessages{"OnSaveMeHelpingHandPressed", "OnSaveMeBoltPressed",
                                                       "OnSaveMeTimePressed"};
}  // namespace

void UISaveMeItem::Describe(engine::TypeInfo<UISaveMeItem>& type) {
  type.Field("opponentPopup", &UISaveMeItem::opponentPopup)
      .Field("fbIconRenderer", &UISaveMeItem::fbIconRenderer)
      .Field("opponentNameText", &UISaveMeItem::opponentNameText)
      .Field("opponentScoreText", &UISaveMeItem::opponentScoreText)
      .Field("metersMoreText", &UISaveMeItem::metersMoreText)
      .Field("beatText", &UISaveMeItem::beatText)
      .Field("saveMeButton", &UISaveMeItem::saveMeButton)
      .Field("skipButton", &UISaveMeItem::skipButton)
      .Field("tfSecs", &UISaveMeItem::tfSecs)
      .Field("tfPrice", &UISaveMeItem::tfPrice)
      .Field("tfKeepRunning", &UISaveMeItem::tfKeepRunning)
      .Field("coinsIcon", &UISaveMeItem::coinsIcon)
      .Field("diamondIcon", &UISaveMeItem::diamondIcon)
      .Field("backButton", &UISaveMeItem::backButton)
      .Field("videoNode", &UISaveMeItem::videoNode)
      .Field("coinsIconVideo", &UISaveMeItem::coinsIconVideo)
      .Field("diamondIconVideo", &UISaveMeItem::diamondIconVideo)
      .Field("tfPriceVideo", &UISaveMeItem::tfPriceVideo)
      .Field("turbo", &UISaveMeItem::turbo)
      .Field("crono", &UISaveMeItem::crono)
      .Field("hand", &UISaveMeItem::hand)
      .Field("freeSaveMeVideoText", &UISaveMeItem::freeSaveMeVideoText)
      .Handler("Signal_OnBuySaveMe", &UISaveMeItem::Signal_OnBuySaveMe)
      .Handler("Signal_OnWatchVideoForSaveMe", &UISaveMeItem::Signal_OnWatchVideoForSaveMe)
      .Handler("OnResizeDone", &UISaveMeItem::OnResizeDone)
      .Handler("SaveMe", &UISaveMeItem::SaveMe);
}

// The run is taken from the tagged object alone, with no fall back to a global instance.
// `uiManager` and `gameplayManager` are set together, which lets DoSaveMe test just one of them.
void UISaveMeItem::OnCreate() {
  KVX::Core::Requirements required(*this);
  UIManager* ui = required(UIManager::Instance(), "UIManager");
  engine::Node* managers = GetWorld().FindWithTag(Name("GameplayManagers"));
  TorvaneGameplay* run = required(managers ? managers->Get<TorvaneGameplay>() : nullptr,
                                  "TorvaneGameplay on the object tagged \"GameplayManagers\"");
  if (required.Complete()) {
    uiManager = ui;
    gameplayManager = run;
  }
  if (engine::Node* sounds = GetWorld().FindWithTag(Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  if (engine::Node* web = GetNode()->FindChild("tfSkipWeb")) {
    ShowText(web->Get<UITextField>(), LocaleText("web_skip_saveme"));
    web->SetActive(false);
  }
  if (skipButton) skipButton->GetNode()->SetActive(true);
  // The target is called by name, so OnResizeDone has to stay among the handlers registered in
  // Describe.
  if (tfPrice) tfPrice->onResize.AddTarget(GetNode(), Name("OnResizeDone"));
  if (engine::Node* label = backButton ? backButton->GetNode()->FindChild("Label") : nullptr) {
    if (engine::TextMesh* mesh = label->Get<engine::TextMesh>()) mesh->text = LocaleText("no_thanks");
  }
  if (engine::Node* hint = GetNode()->FindChild("Hint/Text"))
    ShowText(hint->Get<UITextField>(), LocaleText("save_me_hint"));
}

// Chooses between the video and the pay variant each time the card is enabled, because
// IsFirstTimeInSession may have changed since the last time.
void UISaveMeItem::OnEnable() {
  ShowText(tfKeepRunning.Get(), LocaleText("keep_running"));
  // The first continue of a run may be watched for, while the free-coins video service exists.
  const bool video = TorvaneCoinsService::Instance() != nullptr && IsFirstTimeInSession;
  SetActive(videoNode.Get(), video);
  if (video) {
    ShowText(freeSaveMeVideoText.Get(), LocaleText("free_video"));
    if (engine::Node* label = videoNode->FindChild("VideoButton/Label")) {
      if (engine::TextMesh* mesh = label->Get<engine::TextMesh>()) mesh->text = LocaleText("free");
    }
  } else if (engine::Node* hint = GetNode()->FindChild("Hint/Text")) {
    ShowText(hint->Get<UITextField>(), LocaleText("save_me_hint"));
  }
  // The pay button and the video node exclude each other, so the card offers a single way to
  // continue.
  if (saveMeButton) saveMeButton->GetNode()->SetActive(!video);
}

// Stores the offer for DoSaveMe and shows it. The price and the icons are written to the pay and
// the video variant alike, so the values are right whichever one OnEnable shows. For 10 seconds
// the label reads "+10''". Any currency other than FirstCurrency shows the diamond icon.
void UISaveMeItem::SetItemValues(int newPrice, SaveMeButtonType type, int newSeconds, CurrencyType currency) {
  price = newPrice;
  buttonType = type;
  seconds = newSeconds;
  currentCurrency = currency;
  ShowText(tfSecs.Get(), "+" + std::to_string(newSeconds) + "''");
  const std::string priceText = hud::FormatNumber(newPrice);
  const bool coins = currency == CurrencyType::FirstCurrency;
  ShowText(tfPrice.Get(), priceText);
  ShowText(tfPriceVideo.Get(), priceText);
  SetActive(coinsIcon.Get(), coins);
  SetActive(diamondIcon.Get(), !coins);
  SetActive(coinsIconVideo.Get(), coins);
  SetActive(diamondIconVideo.Get(), !coins);
}

// Only false has an effect here: it swaps the opponent panel for the hint. Showing an opponent
// needs the overload that brings the data.
void UISaveMeItem::SetOpponentValues(bool active) {
  if (active) return;
  SetActive(opponentPopup.Get(), false);
  SetActive(GetNode()->FindChild("Hint"), true);
}

void UISaveMeItem::SetOpponentValues(bool active, const std::shared_ptr<engine::Sprite>& opponentIcon,
                                     const std::string& opponentName, const std::string& opponentScore,
                                     const std::string& metersToGo) {
  // The opponent panel and the hint take each other's place. When inactive, the method stops after
  // the swap and the old opponent texts stay in the hidden panel.
  SetActive(opponentPopup.Get(), active);
  SetActive(GetNode()->FindChild("Hint"), !active);
  if (!active) return;
  if (engine::SpriteRenderer* icon = fbIconRenderer.Get()) social::ShowAvatar(*icon, opponentIcon);
  ShowText(opponentNameText.Get(), opponentName);
  ShowText(opponentScoreText.Get(), opponentScore + " " + LocaleText("meters_short"));
  ShowText(metersMoreText.Get(), metersToGo + " " + LocaleText("more_meters"));
  const TorvaneIngameHiScoreCheck* chase = TorvaneIngameHiScoreCheck::Instance();
  // The friend test comes first, then the player's own score. Without a chase object the headline
  // is the one for a non-friend.
  const char* headline = chase && chase->IsNextOpponentFacebookFriend() ? "beat_score"
                         : chase && chase->IsNextOpponentMe()           ? "beat_your_score"
                                                                        : "beat_non_friend_score";
  ShowText(beatText.Get(), LocaleText(headline));
}

// The test is on the whole hierarchy: with the card itself hidden, the video node does not count
// and the answer falls back to the currency.
std::string UISaveMeItem::GetSaveMeParam() const {
  if (videoNode && videoNode->ActiveInHierarchy()) return "video";
  return currentCurrency == CurrencyType::SecondCurrency ? "diamonds" : "coins";
}

// The flyers belong to the popup, so it is asked to remove them by message, before the offer may
// close.
void UISaveMeItem::Signal_OnBuySaveMe(UIButton* /*button*/) {
  if (engine::Node* popup = parent.Get()) popup->Send(Name("DestroyAnimatedTexts"));
  if (interfaceSounds) interfaceSounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  DoSaveMe(false);
}

void UISaveMeItem::Signal_OnWatchVideoForSaveMe(UIButton* /*button*/) {
  // The reward arrives as SaveMe once the game is back in front after the video.
  if (AdmobControl* ads = AdmobControl::s_Instance()) ads->ShowRewardVideo(TypeRewardVideo::SaveMe);
}

void UISaveMeItem::SaveMe() { StartRoutine(SaveMeAtFrameEnd(), Name("SaveMeAtFrameEnd")); }

// Waits for the end of the frame before continuing. The day counter is told of the video first,
// then the continue runs without payment.
engine::Routine UISaveMeItem::SaveMeAtFrameEnd() {
  co_await engine::EndOfFrame();
  if (TorvaneDaysCounterForAdvertising* days = TorvaneDaysCounterForAdvertising::Instance()) {
    days->OnVideoAdShown(TorvaneCoinsService::VideoType::SaveMe);
  }
  DoSaveMe(true);
}

// The order matters: shortage check, payment, HUD, message to the run, and only then the popup
// stack. Until the shortage check has passed, neither the run nor the balance is changed.
void UISaveMeItem::DoSaveMe(bool avoidPaying) {
  if (!gameplayManager) return;  // stood down: a scene without the run or the UI manager
  // Cleared ahead of the price check, so a press that ends in the shop also uses up the free
  // video.
  IsFirstTimeInSession = false;
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  UIManager* ui = uiManager.Get();
  TorvaneGameplay* run = gameplayManager.Get();
  const bool affordable = profile->CanAfford(currentCurrency, static_cast<float>(price));
  // Opens the shop on tab 1 for the second currency and tab 0 for the first. The offer is not
  // popped, so it is still there when the shop closes. A video reward skips this branch whatever
  // the balance is.
  if (!affordable && !avoidPaying) {
    ui->PushPopup(kCurrencyPopup, true);
    const int tab = currentCurrency == CurrencyType::SecondCurrency ? 1 : 0;
    if (UIPopup* shop = ui->GetPopup(kCurrencyPopup)) shop->GetNode()->Send(Name("Initialize"), tab);
    if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
      transitions->OnPageChanged(kCurrencyPopup, kSaveMePopup);
    }
    return;
  }
  if (engine::Camera* camera = run->MainCamera()) camera->GetNode()->Send(Name("OnFinalCameraEvent"));
  if (!avoidPaying) {
    profile->BuyItem(currentCurrency, static_cast<float>(price), {});
  }
  // Set before the message below goes out, so the run can already see that this start is a
  // continue.
  run->restartFromSaveMe = true;
  const auto showHud = [] {
    if (UIRoot* root = UIRoot::Instance()) root->ShowHudPage(true);
  };
  // The HUD comes back before the run is told to go on, since a hidden page receives no messages.
  showHud();
  // The button type's value is the index into kContinueMessages, so that table has to keep the
  // enum's order and grow with it.
  run->GetNode()->Send(Name(kContinueMessages[static_cast<size_t>(buttonType)]), seconds, true);
  if (UISaveMePopup* popup = parent ? parent->Get<UISaveMePopup>() : nullptr) popup->OnContinued();
  ui->PopPopup();
  // PopPopup takes one popup off. If the offer is still in the stack after that, as when another
  // popup lay above it, it is removed by name and the HUD is shown once more.
  if (ui->IsPopupInStack(kSaveMePopup)) {
    ui->RemovePopupFromStack(kSaveMePopup);
    showHud();
  }
}

// Follows the price label's resize by placing both currency icons at 0.45 of the button collider's
// width: a width of 2 gives x = 0.9. Their y and z are kept, and without a collider nothing moves.
void UISaveMeItem::OnResizeDone(UITextField* /*field*/) {
  const engine::BoxCollider2D* area = saveMeButton ? saveMeButton->GetNode()->Get<engine::BoxCollider2D>() : nullptr;
  if (!area) return;
  const float x = 0.45f * area->Size().x;
  for (engine::Node* icon : {coinsIcon.Get(), diamondIcon.Get()}) {
    if (!icon) continue;
    const engine::Vec3 at = icon->Position();
    icon->SetPosition(engine::Vec3(x, at.y, at.z));
  }
}
