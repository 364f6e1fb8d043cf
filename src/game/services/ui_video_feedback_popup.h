#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/social/social_popup_steps.h"

#include <string>

class TorvaneFireworks;
class TorvaneInterfaceSounds;
class UIButton;
class UIPopup;
class UITextField;

/// "VideoFeedbackPopup": free coins for a video, with the amount the offer gives. Watch now closes it and starts
/// the free-coins video; Later only closes it. `SetupPopup` with one button turns it into a plain notice with OK.
///
/// Collaborators: required, from each time it is shown, the shell's `social::PopupShell` and the main scene's
/// `TorvaneFireworks`. May be missing: the start-up scene's coins service (then the amount reads 0 and no video
/// starts) and the interface sounds (then silent).
class UIVideoFeedbackPopup : public engine::Component {
  TORVANE_COMPONENT(UIVideoFeedbackPopup, engine::Component)

 public:
  static constexpr int kFireworks = 18;

  static void Describe(engine::TypeInfo<UIVideoFeedbackPopup>& type);

  void OnEnable();
  void Signal_OnShow(UIPopup* popup);
  void SetupPopup(int buttonsNum, const std::string& title, const std::string& descr);
  void Signal_OnWatchNowRelease(UIButton* button);
  void Signal_OnCancelRelease(UIButton* button);
  void Signal_OnOkRelease(UIButton* button);
  void OnBackButtonAction();

  engine::Ref<UITextField> tfOk;
  engine::Ref<UITextField> tfWatch;
  engine::Ref<UITextField> tfCancel;
  engine::Ref<UITextField> tfTitle;
  engine::Ref<UITextField> tfDescr;
  engine::Ref<UITextField> tfCoinsAmount;
  engine::Ref<UIButton> okButton;
  engine::Ref<UIButton> watchButton;
  engine::Ref<UIButton> cancelButton;
  engine::Ref<TorvaneInterfaceSounds> interfaceSounds;

 private:
  /// Resolves the required collaborators once; false while one is missing.
  bool Resolve();
  void Click();
  void Close();

  social::PopupShell shell;
  engine::Ref<TorvaneFireworks> fireworks;
};
