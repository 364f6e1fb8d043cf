#pragma once

#include "engine/scene/component.h"
#include "engine/scene/ref.h"

#include <string>
#include <vector>

class UIButton;
class UIManager;
class UIPopup;
class UITextField;

/// "LoadingPopup": an icon that turns clockwise at 150 degrees a second of master time while a request runs.
class UILoadingPopup : public engine::Component {
  TORVANE_COMPONENT(UILoadingPopup, engine::Component)

 public:
  static constexpr float kDegreesPerSecond = 150;
  static void Describe(engine::TypeInfo<UILoadingPopup>& type);

  void OnCreate();
  void OnFrame();
  /// Empties the popup's text, whatever is passed.
  void SetText(const std::string& text);

  engine::Ref<engine::Node> purchaseAnimObj;
  float zRotation = 0;
};

/// "MsgPopup": a one-button message box whose text the opener sets.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it shows: the `UIManager` whose
/// popup it is. May be missing: the interface sounds (then silent) and the configuration (then the button says "OK").
class UIMsgPopup : public engine::Component {
  TORVANE_COMPONENT(UIMsgPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIMsgPopup>& type);

  void OnEnable();
  void SetPopupText(const std::string& descr);
  void Signal_OnResumeButtonRelease(UIButton* button);
  void OnShow(UIPopup* /*popup*/) {}
  /// The back key presses the popup's button.
  void OnBackButtonAction();

  engine::Ref<UITextField> descriptionText;
  engine::Ref<UITextField> okButtonText;

 private:
  engine::Ref<UIManager> uiManager;
};

/// One page dot, with its "active" and "inactive" children.
class UIMark : public engine::Component {
  TORVANE_COMPONENT(UIMark, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIMark>& type);
  void OnCreate();
  /// Shows or hides both children together.
  void SetMarkActive(bool active);

  engine::Ref<engine::Node> activeObj;
  engine::Ref<engine::Node> inactiveObj;
};

/// A row of page dots made from a mark template.
class UIPageMarks : public engine::Component {
  TORVANE_COMPONENT(UIPageMarks, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIPageMarks>& type);

  void ShowMarks(int pagesNumber, int currentPage);
  void CreateMarks(int marksNumber);
  void SetPageMark(int page);

  engine::Ref<engine::Node> markTemplate;
  float markWidth = 26;
  std::vector<engine::Ref<UIMark>> marks;
};

/// Location buttons named "location" + a digit: report the chosen location (from 1) to the active page.
class UILocationTrigger : public engine::Component {
  TORVANE_COMPONENT(UILocationTrigger, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UILocationTrigger>& type);
  void Signal_OnLocationButtonPressed(UIButton* button);
  /// The location number of a button name, or 0 when it is not "location" + one digit.
  static int LocationOf(std::string_view buttonName);
};

/// The close and cancel buttons of the shell's simple popups, and the back key on them: through the transitions' close
/// (with its exit tweens) for popups opened with `OpenPopup`, or a plain pop for those pushed directly. It also writes
/// the popup's translated title when it shows.
///
/// Collaborators (docs/architecture.md, "Collaborators"). Required, from each time it shows: the `UIManager` whose
/// popup it is. May be missing: the transition manager (a scene without the shell: the popup then closes with a
/// plain pop), the interface sounds (silent) and the configuration (the title stays as it is).
class UIShellPopup : public engine::Component {
  TORVANE_COMPONENT(UIShellPopup, engine::Component)

 public:
  static void Describe(engine::TypeInfo<UIShellPopup>& type);

  void OnEnable();
  void Signal_OnCloseRelease(UIButton* button);
  void OnBackButtonAction();

  bool closeThroughTransitions = true;
  /// The title's translation key; empty leaves the title as it is.
  std::string titleKey;
  engine::Ref<UITextField> title;

 private:
  void Close();

  engine::Ref<UIManager> uiManager;
};
