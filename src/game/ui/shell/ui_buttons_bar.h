#pragma once

#include "engine/render/layer_mask.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <array>
#include <string>
#include <vector>

class TorvaneInterfaceSounds;
class TorvaneUITransitionManager;
class UIButton;
class UIManager;
class UIRoot;
class UITextField;

/// The bar of navigation buttons at the bottom of the menu pages, on "ButtonsBar" under the UI root: garage,
/// leaderboards, special vehicles, title page, prize wheel and friends, told apart by their object names, with the
/// wheel's extra-spins badge and the friends' notifications badge.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from its creation: the `UIManager`, and the
/// `UIRoot` with its `TorvaneUITransitionManager` above it on "UI"; a bar without them is reported and its buttons do
/// nothing. May be missing: the interface sounds (then silent); the start-up scene's social network, configuration
/// and gift notifications, and the achievements, which a scene without the start-up scene or the progression managers
/// lacks (then the friends' button and its badge stay as they are).
class UIButtonsBar : public engine::Component {
  TORVANE_COMPONENT(UIButtonsBar, engine::Component)

 public:
  /// A bar holds at most this many buttons.
  static constexpr int kMaxButtons = 8;

  static void Describe(engine::TypeInfo<UIButtonsBar>& type);

  void OnCreate();
  void OnEnable();

  void Signal_OnChangePage(UIButton* button);
  void Signal_OnOver(UIButton* button);
  void Signal_OnOut(UIButton* button);
  void Signal_OnOptionsPage(UIButton* button);
  void Signal_OnHelpPage(UIButton* button);
  void OnButtonActive(UIButton* button);

  void OnShowButtonsBar();
  void RefreshSpinWheelButton();
  void OnReset();
  void UpdateBarStatus() { OnReset(); }
  void UpdateSpinWheelButton();
  void UpdateFacebookButtonText();
  void ShowLoadingPopup();
  void HideLoadingPopup();
  void SuccessCallback(bool success);
  engine::Routine GoToNextPage(std::string nextPage);

  /// The garage UI camera draws these layers.
  engine::LayerMask uiLayersGarage;
  engine::Ref<engine::Node> FBFriendsItem;
  engine::Ref<engine::Node> SpinWheelItem;
  engine::Ref<engine::Node> OptionsWebItem;
  engine::Ref<engine::Node> HelpWebItem;
  engine::Ref<UITextField> tfLogin;
  float selectedDeltaPos = 0.15f;

  const std::vector<engine::Ref<UIButton>>& Buttons() const { return buttons; }

 private:
  void StartPage(std::string_view page);
  void SetLabel(const char* path, const char* key);
  /// A page change runs or a blocking popup is open, or the bar is wired wrong.
  bool ButtonsCantWork() const;

  engine::Ref<UIManager> uiManager;
  engine::Ref<UIRoot> uiRoot;
  engine::Ref<TorvaneUITransitionManager> transitionManager;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;
  std::array<float, kMaxButtons> buttonsStartYPosition{};
  std::vector<engine::Ref<UIButton>> buttons;
};
