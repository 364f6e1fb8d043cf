/*
 * Sells extra wheel spins for diamonds when the player has run out, or lets them skip. Texts and
 * purchase both read the offer from the configuration as a pair: number of spins, then price. A
 * purchase changes the profile, saves it, refreshes the currency display and closes the popup; a
 * player who is short is sent to another popup with the profile unchanged.
 */
#include "game/pages/popups/ui_no_more_spins_popup.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/pages/common/page_services.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

TORVANE_REGISTER(UINoMoreSpinsPopup);

void UINoMoreSpinsPopup::Describe(engine::TypeInfo<UINoMoreSpinsPopup>& type) {
  type.Handler("Signal_OnCancelRelease", &UINoMoreSpinsPopup::Signal_OnCancelRelease)
      .Handler("Signal_OnBuyExtraSpinRelease", &UINoMoreSpinsPopup::Signal_OnBuyExtraSpinRelease)
      .Handler("OnBackButtonAction", &UINoMoreSpinsPopup::OnBackButtonAction);
}

void UINoMoreSpinsPopup::OnEnable() {
  if (engine::Node* sounds = GetWorld().FindWithTag(engine::Name("Sounds")))
    interfaceSounds = sounds->Get<TorvaneInterfaceSounds>();
  FillDefaultTexts();
}

// Runs at each enable and writes just the fields that are still empty, so a text the opener has
// already set stays. An offer of {3, 5} gives "+3" with the plural wording and "5" on the buy
// button; {1, 5} picks the singular key.
void UINoMoreSpinsPopup::FillDefaultTexts() {
  // The wheel writes the same offer when it opens the popup; this keeps the popup whole when something else does.
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  if (!config) return;
  const std::array<int, 2> offer = config->GetExtraSpinData();
  engine::Node* self = GetNode();
  auto fill = [&](std::string_view path, const std::string& text) {
    engine::Node* node = self->FindChild(path);
    UITextField* field = node ? node->Get<UITextField>() : nullptr;
    // A missing node or one without a text field is skipped, and the other texts are still filled.
    if (field && field->text.empty()) pages::SetText(node, text);
  };
  fill("content/popupTitle", LocaleText("no_spin_popup_title"));
  fill("content/popupTextField", LocaleText("no_spin_popup_text"));
  fill("content/tfExtraSpin",
       fmt::format("+{} {}", offer[0], LocaleText(offer[0] == 1 ? "no_spin_popup_offer_one" : "no_spin_popup_offer")));
  fill("content/SkipButton/TextField", LocaleText("skip"));
  fill("content/ExtraSpinButton/tfTextfield", std::to_string(offer[1]));
}

void UINoMoreSpinsPopup::Signal_OnCancelRelease(UIButton*) {
  pages::Click();
  pages::ClosePopup();
}

void UINoMoreSpinsPopup::Signal_OnBuyExtraSpinRelease(UIButton*) {
  const TorvaneDataLoader* config = TorvaneDataLoader::Existing();
  if (!config) return;
  // The offer is read again at the press, not taken from the label, so the price charged is the
  // configured one even if the opener wrote another text.
  const std::array<int, 2> offer = config->GetExtraSpinData();
  const int spins = offer[0];
  const int cost = offer[1];
  pages::Click();
  PlayerPersistentData* profile = PlayerPersistentData::Instance();
  if (profile->CanAfford(torvane::CurrencyType::SecondCurrency, static_cast<float>(cost))) {
    profile->BuyItem(torvane::CurrencyType::SecondCurrency, static_cast<float>(cost), {});
    // Adds to the spins already held: 2 held and 3 bought leave 5. Payment and spins must both be
    // in the profile before the save below.
    profile->SetExtraSpin(profile->ExtraSpin() + spins);
    // The spins and their diamonds are flushed together, so that a crash keeps both or neither.
    profile->Save(true);
    if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
    pages::ClosePopup();
    return;
  }
  // Reached when the player cannot pay. Without a transition manager nothing opens and this popup
  // stays up.
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopupAndOpen("NoMoreDiamonds", LocaleText("not_enough_diamonds"), false);
  }
}

void UINoMoreSpinsPopup::OnBackButtonAction() {
  engine::Node* skip = GetNode()->FindChild("content/SkipButton");
  UIButton* button = skip ? skip->Get<UIButton>() : nullptr;
  // Goes through the skip button's own event, so back and a tap run the same listeners; the direct
  // call covers a popup without that button.
  if (button) {
    button->onReleaseEvent.Invoke(button);
  } else {
    Signal_OnCancelRelease(nullptr);
  }
}
