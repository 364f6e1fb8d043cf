#include "game/ui/shell/torvane_back_button_manager.h"

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/config/profile/player_persistent_data.h"
#include "game/core/collaborators.h"
#include "game/core/native/native_bindings.h"
#include "game/core/native/native_dispatcher.h"
#include "game/run/gameplay/torvane_gameplay.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/page_names.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/shell/ui_home_button.h"
#include "game/ui/shell/ui_root.h"

#include <algorithm>
#include <array>

TORVANE_REGISTER(TorvaneBackButtonManager);

namespace {
/// Front popups that do not hear the back key themselves: it acts as the home button (or goes to the page) instead.
constexpr std::array<std::string_view, 6> kPopupsWithoutBackKey{kOptionsPopup, kCurrencyPopup,  kLoadingPopup,
                                                                kWheelPopup,   kFBFriendsPopup, kTutorialPopup};
}  // namespace

void TorvaneBackButtonManager::Describe(engine::TypeInfo<TorvaneBackButtonManager>& type) {
  type.Field("uiHomeButton", &TorvaneBackButtonManager::uiHomeButton)
      .Handler("ManageAndroidHasFocusPause", &TorvaneBackButtonManager::ManageAndroidHasFocusPause);
}

void TorvaneBackButtonManager::OnCreate() {
  if (instance && instance.Get() != this) engine::Log::Error("TorvaneBackButtonManager: a second instance");
  instance = this;
  GetNode()->SetPersistent();
  shouldUseBackButton = true;
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager, before the back-key manager");
}

void TorvaneBackButtonManager::OnBegin() {
  // The UI root and its transition manager come after this in the main scene.
  KVX::Core::Requirements required(*this);
  UIRoot* root = required(UIRoot::Instance(), "UIRoot on the object \"UI\"");
  TorvaneUITransitionManager* transitions =
      required(TorvaneUITransitionManager::Instance(), "TorvaneUITransitionManager on the object \"UI\"");
  if (!required.Complete()) return;
  uiRoot = root;
  transitionManager = transitions;
}

void TorvaneBackButtonManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

bool TorvaneBackButtonManager::ShouldManageBackKeyEvents() const {
  const engine::InputSystem* input = GetWorld().Input();
  return input && input->BackPressed();
}

void TorvaneBackButtonManager::OnFrame() {
  UIManager* ui = uiManager.Get();
  if (!ui || !uiRoot) return;  // a scene wired wrong, which has said so
  const bool focus = AndroidUtils::HasFocus();
  if (focus != androidHasFocusBackup) {
    androidHasFocusBackup = focus;
    // Coming back mid-way through a page change or a popup's close keeps input blocked until it ends: a press let
    // through then would act on a popup that is already leaving (the wheel's spin under the home button's exit).
    ui->disableInputs = !focus || transitionManager->HoldsInput();
    ManageAndroidHasFocusPause();
  }
  if (!focus) ui->disableInputs = true;
  if (shouldUseBackButton && ShouldManageBackKeyEvents() && !ui->disableInputs) HandleBackKey();
}

void TorvaneBackButtonManager::HandleBackKey() {
  UIManager* ui = uiManager.Get();
  if (UIPopup* front = ui->FrontPopup()) {
    const std::string& name = front->GetNode()->GetName();
    if (std::find(kPopupsWithoutBackKey.begin(), kPopupsWithoutBackKey.end(), name) == kPopupsWithoutBackKey.end()) {
      front->GetNode()->Send(engine::Name("OnBackButtonAction"));
      return;
    }
  }
  UIPage* page = ui->ActivePage();
  const std::string pageName = ui->ActivePageName();
  if (page && pageName == kRankingsPage) page->GetNode()->Send(engine::Name("OnBackButtonAction"));
  UIHomeButton* home = uiHomeButton.Get();
  UIButton* homeButton = home ? home->Get<UIButton>() : nullptr;
  // The popups that the home button closes are closed by the back key through it, shown or not: whatever the bars
  // show over them, the key is a way out. A disabled home button holds the key back too (the wheel while it turns).
  const UIPopup* front = ui->FrontPopup();
  const bool frontClosedByHome = front && UIHomeButton::ClosesPopup(front->GetNode()->GetName());
  if (home && (frontClosedByHome || home->GetNode()->ActiveInHierarchy()) &&
      (!homeButton || homeButton->State() != UIButton::StateType::Disabled)) {
    if (!home->GetNode()->ActiveInHierarchy()) uiRoot->BringHomeButtonIn();
    home->GetNode()->Send(engine::Name("OnBackButtonAction"));
  } else if (page && pageName != kStartPage) {
    page->GetNode()->Send(engine::Name("OnBackButtonAction"));
  } else if (pageName == kStartPage) {
    QuitGame();
  }
}

void TorvaneBackButtonManager::ManageAndroidHasFocusPause() {
  UIManager* ui = uiManager.Get();
  if (!ui || ui->ActivePageName() != kIngamePage || AndroidUtils::HasFocus()) return;
  // Over the save-me offer the run is already over: a pause there would let Restart or Quit pop only the pause and
  // bring the dead run's offer back.
  if (ui->IsPopupInStack(kSaveMePopup)) return;
  if (ui->IsPopupInStack(kPausePopup)) {
    ui->BringPopupToFront(kPausePopup);
    return;
  }
  if (TorvaneGameplay* gameplay = TorvaneGameplay::Instance()) gameplay->ChangeState(torvane::GameplayStates::Paused);
  ui->PushPopup(kPausePopup, true);
}

void TorvaneBackButtonManager::QuitGame() {
  PlayerPersistentData::Instance()->Save(true);
  AndroidQuitGame();
}

void TorvaneBackButtonManager::AndroidQuitGame() {
  const engine::Status shown = KVX::Pellora::AlertViewBindings::AlertBox(
      LocaleText("confirm_title"), LocaleText("quit_confirm"), LocaleText("no"), {LocaleText("yes")}, false);
  if (!shown) {
    engine::Log::Warning("TorvaneBackButtonManager: the quit question could not be asked: {}", shown.Error());
    return;
  }
  engine::Ref<TorvaneBackButtonManager> self(this);
  // The dispatcher makes itself on first use.
  NativeDispatcher::Instance()->RegisterEvent("alertButtonClicked", [self](const std::optional<std::string>& payload) {
    if (TorvaneBackButtonManager* manager = self.Get()) manager->onExitPopupClicked(payload.value_or(""));
  });
}

void TorvaneBackButtonManager::onExitPopupClicked(const std::string& buttonText) {
  NativeDispatcher::Instance()->RemoveEvent("alertButtonClicked");
  if (buttonText == LocaleText("yes")) AndroidUtils::Quit();
}

void TorvaneBackButtonManager::SetHomeButton(UIHomeButton* homeButton) { uiHomeButton = homeButton; }
