#include "game/pages/common/page_services.h"

#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/ui_enter_exit_animations.h"
#include "game/ui/text/ui_text_field.h"

#include <fmt/format.h>

namespace pages {

void Click() {
  engine::World* world = engine::World::Current();
  if (!world) return;
  if (engine::Node* sounds = world->FindWithTag(engine::Name("Sounds"))) {
    sounds->Send(engine::Name("PlayGeneralInterfaceSound"),
                 engine::ArgOf(TorvaneInterfaceSounds::InterfaceSoundsType::Click));
  }
}

std::string Text(std::string_view key) {
  if (TorvaneDataLoader* loader = TorvaneDataLoader::Instance()) return loader->GetLocaleString(key);
  return std::string(key);
}

std::string FormatNumber(int value) {
  // TODO: UIRoot::FormatTextNumber once the UI root's body lands; the separator is then the locale's.
  const std::string separator = ",";
  std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : static_cast<int64_t>(value));
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return value < 0 ? "-" + out : out;
}

std::string ShortNumber(float value) { return fmt::format("{}", value); }

engine::Node* Find(engine::Node* root, std::string_view path) { return root ? root->FindChild(path) : nullptr; }

void SetText(engine::Node* node, std::string_view text) {
  if (!node) return;
  UITextField* field = node->Get<UITextField>();
  if (!field) field = node->GetInChildren<UITextField>(true);
  if (!field) return;
  field->text = std::string(text);
  field->ApplyParameters();
}

void SetText(engine::Node* root, std::string_view path, std::string_view text) { SetText(Find(root, path), text); }

void SetActive(engine::Node* root, std::string_view path, bool active) {
  if (engine::Node* node = Find(root, path)) node->SetActive(active);
}

bool ButtonsCanWork() {
  // TODO: !TorvaneUITransitionManager::ButtonsCantWork() once the transition manager's body lands.
  UIManager* ui = UIManager::Instance();
  return ui && !ui->disableInputs;
}

void PageExiting(std::string_view current, std::string_view next) {
  // TODO: TorvaneUITransitionManager::OnPageExiting(current, next) once the transition manager's body lands.
  (void)current;
  (void)next;
}

void PageChanged(std::string_view current, std::string_view past) {
  // TODO: TorvaneUITransitionManager::OnPageChanged(current, past) once the transition manager's body lands; it
  // gives the input back after a page change.
  (void)current;
  (void)past;
  if (UIManager* ui = UIManager::Instance()) ui->disableInputs = false;
}

void OpenPopup(std::string_view popup) {
  // TODO: TorvaneUITransitionManager::OpenPopup(popup) once the transition manager's body lands.
  if (UIManager* ui = UIManager::Instance()) ui->PushPopup(popup, true);
}

void ClosePopup(std::function<void()> then) {
  // TODO: TorvaneUITransitionManager::ClosePopup(then) once the transition manager's body lands.
  if (UIManager* ui = UIManager::Instance()) ui->PopPopup();
  if (then) then();
}

void ShowNotEnough(int shopPopupType) {
  // TODO: UIRoot::ShowWarningPopup(shopPopupType) once the UI root's body lands.
  (void)shopPopupType;
}

void ShowNotEnoughReally(int shopPopupType) {
  // TODO: UIRoot::ShowWarningPopupReally(shopPopupType) once the UI root's body lands.
  (void)shopPopupType;
}

void OpenBuyPopup(std::string_view title, std::string_view description) {
  // TODO: TorvaneUITransitionManager::OpenBuyPopup(title, description) once the transition manager's body lands.
  UIManager* ui = UIManager::Instance();
  if (!ui) return;
  ui->PushPopup("SingleButtonFeedbackPopup", true);
  if (UIPopup* popup = ui->FrontPopup()) {
    SetText(popup->GetNode(), "content/titletText", title);
    SetText(popup->GetNode(), "content/descriptionTextField", description);
  }
}

bool AnimationsDone() { return UIEnterExitAnimations::activeAnimationsCounter <= 0; }

// TODO: each of these calls its UIRoot namesake once the UI root's body lands.
void ShowCommonPageElements(bool, bool, bool, bool, bool) {}
void ShowPageBorders(bool) {}
void ShowUpperPageBorders(bool) {}
void ShowOffgameBG(bool) {}
void ActivateBackground(bool) {}
void ShowStartPageBG(bool) {}
void ShowCurrenciesItem(bool) {}
void UpdateCurrenciesItem() {}
void SetupBackground(int) {}
void ShowArrowsButtons(bool) {}
void ShowDailyBonusPopup() {}
void SetLastPageShown(std::string_view) {}

}  // namespace pages
