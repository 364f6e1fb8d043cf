/*
 * Gives pages one set of free functions for sounds, texts, popups, transitions and the shared
 * interface around them. The managers are looked up anew on each call and never kept, so a page
 * can run in a scene that lacks some of them. Page changes and popups go to the transition manager
 * first and fall back to the plain UI manager; the calls for backgrounds, borders and currencies
 * go to the UI root and do nothing without it.
 */
#include "game/pages/common/page_services.h"

#include "engine/animation/animation.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/progress_links.h"
#include "game/core/core_utils.h"
#include "game/pages/popups/ui_buy_feedback_popup.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/shell/ui_root.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

namespace pages {

// Goes by tag and message rather than through the sound class's instance; without a world or a
// tagged node the click is silent.
void Click() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  if (engine::Node* sounds = world->FindWithTag(engine::Name("Sounds"))) {
    sounds->Send(engine::Name("PlayGeneralInterfaceSound"),
                 engine::ArgOf(TorvaneInterfaceSounds::InterfaceSoundsType::Click));
  }
}

std::string FormatNumber(int value) {
  const UIRoot* root = UIRoot::Instance();
  return root ? root->FormatTextNumber(value) : KVX::Core::StringUtils::FormatGroupSeparator(value, ",");
}

// Prints the shortest digits that still identify the float: 0.1f gives "0.1", not "0.100000001".
std::string ShortNumber(float value) { return fmt::format("{}", value); }

// A null root gives null, so callers can chain lookups and test only the final result.
engine::Node* Find(engine::Node* root, std::string_view path) { return root ? root->FindChild(path) : nullptr; }

// Cancel is tried before Ok, and at most one of them is pressed. A missing or disabled Cancel
// button lets Ok take its place; false means that neither could be pressed.
bool PressCancelOrOk(engine::Node* popup) {
  for (std::string_view path : {"content/CancelButton", "content/OkButton"}) {
    engine::Node* node = Find(popup, path);
    UIButton* button = node ? node->Get<UIButton>() : nullptr;
    if (button && button->State() != UIButton::StateType::Disabled) {
      button->onReleaseEvent.Invoke(button);
      return true;
    }
  }
  return false;
}

void SetText(engine::Node* root, std::string_view path, std::string_view text) {
  ShowTextUnder(Find(root, path), std::string(text));
}

void SetActive(engine::Node* root, std::string_view path, bool active) {
  if (engine::Node* node = Find(root, path)) node->SetActive(active);
}

// Switching the node off and on restarts whatever reacts to activation, even on a node without an
// animation. The node ends up active, also if it was hidden before.
void ReplayAnimation(engine::Node* node) {
  if (!node) return;
  node->SetActive(false);
  node->SetActive(true);
  if (auto* animation = node->Get<engine::Animation>()) {
    // Without the rewind, a clip stopped partway could continue from there instead of starting
    // over.
    animation->Rewind();
    animation->Play();
  }
}

// The transition manager decides alone when it exists; the UI manager's flag counts only without
// it. With neither, buttons do not work.
bool ButtonsCanWork() {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    return !transitions->ButtonsCantWork();
  }
  UIManager* ui = UIManager::Instance();
  return ui && !ui->disableInputs;
}

bool InTransition() {
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  return transitions && transitions->isInTransition;
}

void PageExiting(std::string_view current, std::string_view next) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OnPageExiting(current, next);
  }
}

void PageChanged(std::string_view current, std::string_view past) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OnPageChanged(current, past);
  } else if (UIManager* ui = UIManager::Instance()) {
    // Without a transition manager, ButtonsCanWork() reads this flag, so it must be cleared here
    // or the new page's buttons could stay dead.
    ui->disableInputs = false;
  }
}

void OpenPopup(std::string_view popup) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenPopup(popup);
  } else if (UIManager* ui = UIManager::Instance()) {
    ui->PushPopup(popup, true);
  }
}

// With a transition manager, the callback is handed over to it. Otherwise the popup is popped
// first and the callback runs before this function returns, even when there is no UI manager, so a
// chain of steps waiting on the close still goes on.
void ClosePopup(std::function<void()> then) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->ClosePopup(std::move(then));
    // Returning here keeps the fallback from popping a second popup and from calling the
    // moved-from callback.
    return;
  }
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
  if (then) then();
}

void ShowNotEnough(int shopPopupType) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowWarningPopup(static_cast<torvane::ShopPopupTypes>(shopPopupType));
}

void ShowNotEnoughReally(int shopPopupType) {
  if (UIRoot* root = UIRoot::Instance()) {
    root->ShowWarningPopupReally(static_cast<torvane::ShopPopupTypes>(shopPopupType));
  }
}

void OpenBuyPopup(std::string_view title, std::string_view description) {
  if (TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance()) {
    transitions->OpenBuyPopup(title, description);
    return;
  }
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  // The push comes first because the texts are written into whichever popup is then in front.
  ui->PushPopup(kSingleButtonFeedbackPopup, true);
  if (UIPopup* popup = ui->FrontPopup()) {
    SetText(popup->GetNode(), "content/titletText", title);
    SetText(popup->GetNode(), "content/descriptionTextField", description);
  }
}

// Installs the hooks through which the purchase code reaches the interface; until this has run,
// they are not connected to it. The hooks capture nothing and look up their managers when called,
// so linking may happen before those managers exist.
void LinkPurchases() {
  ProgressLinks& links = GetProgressLinks();
  links.playBuySound = [] {
    if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) sounds->Buy();
  };
  links.openBuyPopup = [](const std::string& title, const std::string& description, int itemBought,
                          const std::string& itemName) {
    OpenBuyPopup(title, description);
    UIManager* ui = UIManager::Instance();
    UIPopup* front = ui ? ui->FrontPopup() : nullptr;
    // The popup just asked for need not be in front, for example when no manager could open it.
    // The name test keeps the item from being written into a different popup.
    if (!front || front->GetNode()->GetName() != kSingleButtonFeedbackPopup) return;
    if (UIBuyFeedbackPopup* feedback = front->GetNode()->Get<UIBuyFeedbackPopup>()) {
      feedback->SetBoughtItem(static_cast<UIBuyFeedbackPopup::ItemBought>(itemBought));
      feedback->SetFeedItemName(itemName);
    }
  };
}

// The counter is shared by all enter and exit animations, so one still running anywhere holds this
// at false.
bool AnimationsDone() { return UIEnterExitAnimations::activeAnimationsCounter <= 0; }

void ShowCommonPageElements(CommonPageElements shown) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowCommonPageElements(shown);
}
void ShowPageBorders(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowPageBorders(visible);
}
void ShowUpperPageBorders(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowUpperPageBorders(visible);
}
void ShowOffgameBG(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowOffgameBG(visible);
}
void ActivateBackground(bool active) {
  if (UIRoot* root = UIRoot::Instance()) root->ActivateBackground(active);
}
void ShowStartPageBG(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowStartPageBG(visible);
}
void ShowCurrenciesItem(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowCurrenciesItem(visible);
}
void UpdateCurrenciesItem() {
  if (UIRoot* root = UIRoot::Instance()) root->UpdateCurrenciesItem();
}
// Pages count locations by index, while the root wants an environment, so the index is converted
// here.
void SetupBackground(int locationIndex) {
  if (UIRoot* root = UIRoot::Instance()) root->SetupBackground(torvane::EnvironmentFromIdx(locationIndex));
}
void ShowArrowsButtons(bool visible) {
  if (UIRoot* root = UIRoot::Instance()) root->ShowArrowsButtons(visible);
}
void ShowDailyBonusPopup() {
  if (UIRoot* root = UIRoot::Instance()) root->ShowDailyBonusPopup();
}
void SetLastPageShown(std::string_view page) {
  // Copied into a string of its own, because the caller's view may end before the root reads the
  // name.
  if (UIRoot* root = UIRoot::Instance()) root->lastPageShown = std::string(page);
}

}  // namespace pages
