#pragma once

#include "engine/base/math.h"
#include "engine/render/layer_mask.h"
#include "engine/scene/ref.h"
#include "game/core/intrusive_list.h"
#include "game/core/manager.h"
#include "game/ui/flyers/ui_flyer.h"
#include "game/ui/input/ui_button.h"
#include "game/ui/layout/ui_layout_and_scaling.h"
#include "game/ui/manager/ui_page.h"
#include "game/ui/manager/ui_popup.h"
#include "game/ui/nine_slice/ui_nine_slice.h"
#include "game/ui/scroller/ui_scroller.h"
#include "game/ui/text/ui_text_field.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Camera;
class Collider2D;
}  // namespace engine

namespace KVX::Core {
class TimeSource;
}

/// The one component that every page, popup, button and widget of the UI talks to. It keeps a registry of each kind
/// of element, owns the orthographic UI camera and a clock of its own for UI animation, keeps the single active page
/// and the stack of open popups (found by their objects' names), routes touches to buttons and keeps the flyer pools.
///
/// Its frame: before the game's frame work, the camera set-up, the scrollers, the nine-slice panels' first step and
/// the screen-size check; after it, the relayout if one is due, touch routing, the text fields, the flyers, and the
/// nine-slice panels' second step.
///
/// The time manager may be missing (docs/architecture.md, "Collaborators"): without the start-up scene, in tests, the
/// UI's clock is not added to it and a popup that pauses the game pauses nothing.
class UIManager : public Manager<UIManager> {
  TORVANE_COMPONENT(UIManager, Manager<UIManager>)

 public:
  static void Describe(engine::TypeInfo<UIManager>& type);
  static UIManager* Instance() { return Get(); }

  static constexpr int kFingers = 4;
  static constexpr int kHitBufferSize = 16;

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnBegin();
  void OnFrame();
  void OnLateFrame();
  void OnDestroy();

  // ---- scene settings ----
  /// Layers that hold the UI: the camera draws only these, and hit tests see only these.
  engine::LayerMask uiLayers = engine::LayerMask::Of(5);
  int baseScreenWidth = 960;
  int baseScreenHeight = 640;
  float pixelsPerUnit = 320;
  /// Far clip distance of the UI camera.
  float maxDepth = 1;
  bool dontDestroyOnLoad = false;
  /// Kept for the scenes; the engine sends no mouse-event messages of its own to switch off.
  bool disableEngineMouseEvents = true;
  /// While true no touch reaches any button. When it clears, holds of fingers lifted meanwhile are cancelled.
  bool disableInputs = false;

  // ---- registries: each element adds itself while enabled (pages and popups while they exist) ----
  void AddButton(UIButton* button) { buttons.Add(button); }
  void RemoveButton(UIButton* button) { buttons.Remove(button); }
  void AddNineSlice(UINineSlice* slice) { nineSlices.Add(slice); }
  void RemoveNineSlice(UINineSlice* slice) { nineSlices.Remove(slice); }
  void AddTextField(UITextField* field) { textFields.Add(field); }
  void RemoveTextField(UITextField* field) { textFields.Remove(field); }
  /// Registers, and lays the element out at once when the camera exists.
  void AddLayout(UILayoutAndScaling* layout);
  void RemoveLayout(UILayoutAndScaling* layout) { layouts.Remove(layout); }
  void AddScroller(UIScroller* scroller) { scrollers.Add(scroller); }
  void RemoveScroller(UIScroller* scroller) { scrollers.Remove(scroller); }
  void AddPage(UIPage* page) { pages.Add(page); }
  void RemovePage(UIPage* page) { pages.Remove(page); }
  void AddPopup(UIPopup* popup) { popups.Add(popup); }
  /// Takes it out of the stack first (with its resume and `onRemoveFromStack`).
  void RemovePopup(UIPopup* popup);

  const KVX::Core::IntrusiveList<UIButton>& Buttons() const { return buttons; }
  const KVX::Core::IntrusiveList<UIScroller>& Scrollers() const { return scrollers; }
  const KVX::Core::IntrusiveList<UIPage>& Pages() const { return pages; }
  const KVX::Core::IntrusiveList<UIPopup>& Popups() const { return popups; }

  // ---- pages ----
  UIPage* ActivePage() const { return activePage.Get(); }
  /// "" when no page is active.
  std::string ActivePageName() const;
  UIPage* PreviousPage() const { return prevPage.Get(); }
  std::string PreviousPageName() const;
  /// The first registered page of that object name, or null.
  UIPage* GetPage(std::string_view name) const;
  /// Exits the active page (even when it is the one named) and shows the named one; an unknown name leaves none.
  void GoToPage(std::string_view name);
  /// The same for a registered page, leaving the previous page as it was.
  void GoToPage(UIPage* page);

  // ---- popups: a name stands for the first registered popup of that object name ----
  UIPopup* GetPopup(std::string_view name) const;
  int PopupsInStack() const { return static_cast<int>(popupsStack.size()); }
  /// The open popups, bottom first.
  const std::vector<engine::Ref<UIPopup>>& PopupStack() const { return popupsStack; }
  /// How many entries have left the popup stack so far, by a pop or a removal: a popup answered and shown again (the
  /// next of several gifts) has still been left once.
  int64_t PopupsRemoved() const { return popupsRemoved; }
  /// The top of the stack, or null.
  UIPopup* FrontPopup() const;
  bool IsPopupInStack(std::string_view name) const { return IsPopupInStack(GetPopup(name)); }
  bool IsPopupInStack(const UIPopup* popup) const;
  /// Shows the popup on top, hiding the previous top when asked. Pushing a popup twice gives it two entries.
  void PushPopup(std::string_view name, bool deactivatePrevious = true);
  void PushPopup(UIPopup* popup, bool deactivatePrevious = true);
  /// Hides the top popup and shows the next; false when the stack is empty.
  bool PopPopup();
  /// Takes the popup out wherever it is; the next one shows only if it was the top. False when it is not there.
  bool RemovePopupFromStack(std::string_view name) { return RemovePopupFromStack(GetPopup(name)); }
  bool RemovePopupFromStack(UIPopup* popup);
  /// Moves the popup to the top, without pausing or resuming; false when it is not in the stack.
  bool BringPopupToFront(std::string_view name) { return BringPopupToFront(GetPopup(name)); }
  bool BringPopupToFront(UIPopup* popup);
  /// Puts the popup at the bottom of the stack, to show once everything above it has gone.
  void EnqueuePopup(std::string_view name);
  void EnqueuePopup(UIPopup* popup);
  void ClearPopups();

  // ---- input ----
  /// The button a touch at that screen position (pixels from the bottom left) would hit, or null.
  UIButton* GetButton(const engine::Vec2& screenPosition);
  bool IsButtonUnder(const engine::Vec2& screenPosition) { return GetButton(screenPosition) != nullptr; }
  engine::Vec3 ScreenToWorld(const engine::Vec3& screenPoint) const;
  /// The button that finger (0..3) is holding, or null.
  UIButton* ButtonUnderFinger(int finger) const;
  /// The scroller a touch belongs to, or null: `localPosition` is the touch's world point in the camera's axes,
  /// `screenPosition` hits the buttons. The highest input layer wins; a button on a scroller's layer or above,
  /// outside that scroller, keeps the touch.
  UIScroller* GetScroller(const engine::Vec2& localPosition, const engine::Vec2& screenPosition);
  /// The scroller that finger (0..3) went down on, or null.
  UIScroller* ScrollerUnderFinger(int finger) const;

  // ---- camera and layout ----
  engine::Camera* UICamera() const { return uiCamera.Get(); }
  const std::shared_ptr<KVX::Core::TimeSource>& UITimeSource() const { return uiTimeSource; }
  /// The base height over the screen's in whole numbers, at least 1: a screen taller than the design keeps factor 1.
  static float HeightFactor(int baseScreenHeight, int pixelHeight);
  /// The screen's width in design pixels at the design height, over the design width.
  static float AspectFactor(int baseScreenWidth, int baseScreenHeight, float aspect);
  /// Both factors for the camera's current pixel size; (1, 1) without a camera.
  engine::Vec2 LayoutFactors() const;

  // ---- flyers ----
  static constexpr uint32_t kNoFlyer = UIFlyer::FlyerCollection::kNoID;
  void RegisterFlyerPrefab(UIFlyer* flyerTemplate, int poolSize = 0);
  /// The live flyer becomes the pool's template and its first instance.
  void RegisterFlyer(UIFlyer* instance, int poolSize = 0);
  uint32_t GetFlyerID(const std::string& name) const { return flyers.GetOriginalID(name); }
  uint32_t GetFlyerID(const UIFlyer* flyer) const { return flyers.GetOriginalID(flyer); }
  /// The pool's playing flyers, or null for an unknown pool. Walk it taking each next link before a Stop.
  KVX::Core::IntrusiveList<UIFlyer>* GetActiveFlyers(uint32_t id) const { return flyers.GetActiveList(id); }
  KVX::Core::IntrusiveList<UIFlyer>* GetActiveFlyers(const std::string& name) const;
  KVX::Core::IntrusiveList<UIFlyer>* GetActiveFlyers(const UIFlyer* flyer) const;
  /// Takes a flyer, places it at `position` in the manager's space and plays it; null for an unknown pool.
  UIFlyer* PlayFlyer(uint32_t id, const engine::Vec3& position,
                     const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  UIFlyer* PlayFlyer(const std::string& name, const engine::Vec3& position,
                     const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  UIFlyer* PlayFlyer(const UIFlyer* flyer, const engine::Vec3& position,
                     const engine::Quat& rotation = engine::Quat(1, 0, 0, 0));
  const UIFlyer::FlyerCollection& Flyers() const { return flyers; }

  // ---- what a touch can reach now, for the driver and tests ----
  struct ReachableButton {
    /// From the top of the tree: "/UIManager/StartPage/PlayButton".
    std::string path;
    /// The first text under the button, or "".
    std::string label;
    /// Left, top, width, height in screen pixels from the top left, as scripts count.
    engine::Vec4 pixelRect{0, 0, 0, 0};
    UIButton* button = nullptr;
  };
  /// The enabled buttons, in registration order, that a touch at their centre would press now: none while inputs
  /// are off, none off the screen, none covered by a higher button (a popup's blocker), none scrolled out of their
  /// window.
  std::vector<ReachableButton> ReachableButtons();
  /// The front popup's object name, or "" when the stack is empty.
  std::string FrontPopupName() const;

 private:
  // The frame's parts, in ui_manager_*.cpp by concern.
  void SetUpCamera();
  void DestroyCamera();
  void DetectScreenSize();
  void Relayout();
  void RouteTouches();
  /// Steps every scroller and routes each finger's drag to its scroller, before the buttons see the touches.
  void RouteScrollers();
  /// What a touch lands on: the active page and the front popup.
  struct Screen {
    const UIPage* page = nullptr;
    const UIPopup* popup = nullptr;
    bool operator==(const Screen&) const = default;
  };
  Screen ScreenNow() const;
  bool FingerStillDown(int finger) const;
  void NoteFingersLiftedWhileDisabled();
  void CancelHoldsOfLiftedFingers();
  void StepFlyers();
  void ShowPopup(UIPopup* popup);
  void HidePopup(UIPopup* popup);
  /// The first text under the button, or "".
  static std::string LabelOf(const UIButton& button);
  void PauseGame();
  void ResumeGame();

  KVX::Core::IntrusiveList<UIButton> buttons;
  KVX::Core::IntrusiveList<UINineSlice> nineSlices;
  KVX::Core::IntrusiveList<UITextField> textFields;
  KVX::Core::IntrusiveList<UILayoutAndScaling> layouts;
  KVX::Core::IntrusiveList<UIPage> pages;
  KVX::Core::IntrusiveList<UIPopup> popups;
  KVX::Core::IntrusiveList<UIScroller> scrollers;
  /// The open popups, bottom first; the back is the front popup.
  std::vector<engine::Ref<UIPopup>> popupsStack;
  int64_t popupsRemoved = 0;
  UIFlyer::FlyerCollection flyers;
  engine::Ref<engine::Camera> uiCamera;
  std::shared_ptr<KVX::Core::TimeSource> uiTimeSource;
  engine::Ref<UIPage> prevPage;
  engine::Ref<UIPage> activePage;
  std::vector<engine::Collider2D*> buttonsBuffer;
  std::array<engine::Ref<UIButton>, kFingers> buttonUnderFinger;
  /// Per finger, the screen its held button was pressed on.
  std::array<Screen, kFingers> heldOn{};
  std::array<engine::Ref<UIScroller>, kFingers> scrollerUnderFinger;
  /// Per finger, in UI units: the move of the last frame it moved in, and the move since it went down.
  std::array<engine::Vec2, kFingers> scrollerLastDelta{};
  std::array<engine::Vec2, kFingers> scrollerTotalDelta{};
  /// Per finger, in pixels: the position at the last update.
  std::array<engine::Vec2, kFingers> scrollerPrevPos{};
  int prevScreenWidth = 0;
  int prevScreenHeight = 0;
  bool shouldDoLayout = false;
  bool inputsWereDisabled = false;
  std::array<bool, kFingers> liftedWhileDisabled{};
};
