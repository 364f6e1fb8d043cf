/*
 * Runs the shell's small interface pieces: a spinning loading icon, a one-button message box, a
 * row of page marks, the location buttons and the closing of simple popups. The message box and
 * the simple popups fetch the UI manager each time they are enabled and use it later to close
 * themselves, and their back key ends in the same path as their button. The page marks are clones
 * of a template that the row switches through their own component. The location buttons keep no
 * state: a press is turned into a number and sent to the active page.
 */
#include "game/ui/shell/ui_small_popups.h"

#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/audio/torvane_interface_sounds.h"
#include "game/config/loader/torvane_data_loader.h"
#include "game/core/collaborators.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/manager/ui_manager.h"
#include "game/ui/shell/torvane_ui_transition_manager.h"
#include "game/ui/text/ui_text_field.h"

TORVANE_REGISTER(UILoadingPopup);
TORVANE_REGISTER(UIMsgPopup);
TORVANE_REGISTER(UIMark);
TORVANE_REGISTER(UIPageMarks);
TORVANE_REGISTER(UILocationTrigger);
TORVANE_REGISTER(UIShellPopup);

// ---- loading ----

void UILoadingPopup::Describe(engine::TypeInfo<UILoadingPopup>& type) {
  type.Field("purchaseAnimObj", &UILoadingPopup::purchaseAnimObj).Handler("SetText", &UILoadingPopup::SetText);
}

// An icon wired in the scene wins, and the child is looked up only when none is set. It may still
// be null afterwards, which `OnFrame` allows for.
void UILoadingPopup::OnCreate() {
  if (!purchaseAnimObj) purchaseAnimObj = GetNode()->FindChild("content/icon_purchase");
  SetText("");
}

void UILoadingPopup::OnFrame() {
  // While the icon is hidden the angle stands still, and it goes on from there when it shows
  // again.
  if (!purchaseAnimObj || !purchaseAnimObj->ActiveInHierarchy()) return;
  const TimeManager* time = TimeManager::Instance();
  // Master time drives the icon, with the component's own frame time as the fallback. A step of
  // 0.02 seconds adds 3 degrees.
  const float dt = time && time->MasterSource() ? time->MasterSource()->DeltaTime() : Time().Delta();
  zRotation += dt * kDegreesPerSecond;
  // The angle is kept positive and negated here, which makes the turn clockwise.
  purchaseAnimObj->SetEulerAngles(engine::Vec3(0, 0, -zRotation));
}

void UILoadingPopup::SetText(const std::string& /*text*/) {
  // The child may lack a text field; `ShowText` ignores a null one.
  if (engine::Node* node = GetNode()->FindChild("content/popupTextField")) ShowText(node->Get<UITextField>(), "");
}

// ---- message ----

void UIMsgPopup::Describe(engine::TypeInfo<UIMsgPopup>& type) {
  type.Field("descriptionText", &UIMsgPopup::descriptionText)
      .Field("okButtonText", &UIMsgPopup::okButtonText)
      .Handler("Signal_OnResumeButtonRelease", &UIMsgPopup::Signal_OnResumeButtonRelease)
      .Handler("OnShow", &UIMsgPopup::OnShow)
      .Handler("OnBackButtonAction", &UIMsgPopup::OnBackButtonAction);
}

// The button's label is written on each enabling, so it follows the translation in force at that
// moment.
void UIMsgPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  ShowText(okButtonText.Get(), loader ? loader->GetLocaleString("ok") : "OK");
}

// Nothing else here writes the description, so a box that is shown again keeps its last message
// until the opener calls this.
void UIMsgPopup::SetPopupText(const std::string& descr) { ShowText(descriptionText.Get(), descr); }

void UIMsgPopup::Signal_OnResumeButtonRelease(UIButton* /*button*/) {
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->GetNode()->Send(engine::Name("PlayGeneralInterfaceSound"),
                            TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  if (uiManager) uiManager->PopPopup();  // else wired wrong, which it has said
}

// Fires the button's release event instead of calling the handler, so every target attached to the
// button runs, just as for a tap. Without the child or its button the back key does nothing.
void UIMsgPopup::OnBackButtonAction() {
  engine::Node* node = GetNode()->FindChild("content/ResumeButton");
  if (UIButton* button = node ? node->Get<UIButton>() : nullptr) button->onReleaseEvent.Invoke(button);
}

// ---- page marks ----

void UIMark::Describe(engine::TypeInfo<UIMark>& type) {
  type.Field("activeObj", &UIMark::activeObj).Field("inactiveObj", &UIMark::inactiveObj);
}

void UIMark::OnCreate() {
  if (!activeObj) activeObj = GetNode()->FindChild("active");
  if (!inactiveObj) inactiveObj = GetNode()->FindChild("inactive");
}

void UIMark::SetMarkActive(bool active) {
  if (activeObj) activeObj->SetActive(active);
  if (inactiveObj) inactiveObj->SetActive(active);
}

void UIPageMarks::Describe(engine::TypeInfo<UIPageMarks>& type) {
  type.Field("markTemplate", &UIPageMarks::markTemplate).Field("markWidth", &UIPageMarks::markWidth);
}

// Both checks come before any change, so a refused call leaves the present marks as they were. A
// page beyond the last is not refused here: the marks are made, and `SetPageMark` then logs it and
// switches none on.
void UIPageMarks::ShowMarks(int pagesNumber, int currentPage) {
  if (pagesNumber <= 0) {
    engine::Log::Warning("Impossible to set marks with number of page = 0");
    return;
  }
  if (currentPage < 0) {
    engine::Log::Warning("WARNING: currentPage can't be < 0");
    return;
  }
  CreateMarks(pagesNumber);
  SetPageMark(currentPage);
}

void UIPageMarks::CreateMarks(int marksNumber) {
  // The clamp keeps a negative count from turning into a huge unsigned size. Without a template
  // the list still has its length but holds only null entries, which `SetPageMark` skips.
  marks.assign(static_cast<size_t>(std::max(marksNumber, 0)), nullptr);
  if (!markTemplate) return;
  const float n = static_cast<float>(marksNumber);
  for (int i = 0; i < marksNumber; ++i) {
    const float x = n * markWidth * 0.5f + (n - 1) * markWidth * 0.5f + markWidth * static_cast<float>(i);
    engine::Node* mark = GetWorld().Clone(*markTemplate, GetNode());
    mark->SetPosition(engine::Vec3(x, 0, 0));
    mark->SetActive(true);
    UIMark* component = mark->Get<UIMark>();
    // The slot is filled even if the clone has no mark component, so that an index in the list
    // stays equal to the page number.
    marks[static_cast<size_t>(i)] = component;
    if (component) component->SetMarkActive(false);
  }
}

// Pages count from 0. All marks are switched off before the range check, so a page outside the row
// leaves none switched on.
void UIPageMarks::SetPageMark(int page) {
  for (const engine::Ref<UIMark>& mark : marks) {
    if (mark) mark->SetMarkActive(false);
  }
  if (page < 0 || page >= static_cast<int>(marks.size())) {
    engine::Log::Warning("UIPageMarks: no mark {} of {}", page, marks.size());
    return;
  }
  if (UIMark* mark = marks[static_cast<size_t>(page)].Get()) mark->SetMarkActive(true);
}

// ---- location buttons ----

void UILocationTrigger::Describe(engine::TypeInfo<UILocationTrigger>& type) {
  type.Handler("Signal_OnLocationButtonPressed", &UILocationTrigger::Signal_OnLocationButtonPressed);
}

// The length check admits exactly one character after the prefix. "location3" gives 3, while
// "location12" fails on its length and "location0" on its digit, and both give 0.
int UILocationTrigger::LocationOf(std::string_view buttonName) {
  constexpr std::string_view kPrefix = "location";
  if (buttonName.size() != kPrefix.size() + 1 || !buttonName.starts_with(kPrefix)) return 0;
  const char digit = buttonName.back();
  return digit >= '1' && digit <= '9' ? digit - '0' : 0;
}

void UILocationTrigger::Signal_OnLocationButtonPressed(UIButton* button) {
  if (!button) return;
  const int location = LocationOf(button->GetNode()->GetName());
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (location == 0 || !loader) {
    engine::Log::Error("UILocationTrigger: \"{}\" is not a location button", button->GetNode()->GetName());
    return;
  }
  const std::vector<bool>& comingSoon = loader->GetTiersComingSoon();
  const size_t index = static_cast<size_t>(location - 1);
  // Locations count from 1 and the list from 0, so location 3 reads entry 2. A location beyond the
  // end of the list counts as available; one marked as coming soon ignores the press silently.
  if (index < comingSoon.size() && comingSoon[index]) return;
  UIManager* ui = UIManager::Instance();
  // What the choice leads to is up to the active page. Without a page the press is dropped.
  if (UIPage* page = ui ? ui->ActivePage() : nullptr)
    page->GetNode()->Send(engine::Name("OnLocationReleased"), location);
}

// ---- the shell's simple popups ----

void UIShellPopup::Describe(engine::TypeInfo<UIShellPopup>& type) {
  type.Field("closeThroughTransitions", &UIShellPopup::closeThroughTransitions)
      .Field("titleKey", &UIShellPopup::titleKey)
      .Field("title", &UIShellPopup::title)
      .Handler("Signal_OnCloseRelease", &UIShellPopup::Signal_OnCloseRelease)
      .Handler("OnBackButtonAction", &UIShellPopup::OnBackButtonAction);
}

void UIShellPopup::OnEnable() {
  uiManager = KVX::Core::Require(*this, UIManager::Instance(), "UIManager");
  const TorvaneDataLoader* loader = TorvaneDataLoader::Instance();
  if (!titleKey.empty() && loader) ShowText(title.Get(), loader->GetLocaleString(titleKey));
}

void UIShellPopup::Signal_OnCloseRelease(UIButton* /*button*/) { Close(); }

void UIShellPopup::OnBackButtonAction() { Close(); }

// Shared end of the close button and the back key. The front check precedes the sound, so a
// repeated tap is silent as well as without effect.
void UIShellPopup::Close() {
  UIManager* ui = uiManager.Get();
  // Only the front popup closes: a second tap during the close's tweens finds another popup, or none, in front.
  if (!ui || ui->FrontPopup() != GetNode()->Get<UIPopup>()) return;
  if (TorvaneInterfaceSounds* sounds = TorvaneInterfaceSounds::Instance()) {
    sounds->PlayGeneralInterfaceSound(TorvaneInterfaceSounds::InterfaceSoundsType::Click);
  }
  TorvaneUITransitionManager* transitions = TorvaneUITransitionManager::Instance();
  // The flag must match how the popup was opened. Even with it set, a missing transition manager
  // leads to the plain pop.
  if (closeThroughTransitions && transitions) {
    transitions->ClosePopup();
  } else {
    ui->PopPopup();
  }
}
