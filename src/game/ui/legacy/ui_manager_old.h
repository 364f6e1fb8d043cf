#pragma once

#include "engine/base/enum_names.h"
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "game/ui/legacy/legacy_rect.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Texture;
}
namespace KVX::Core {
class TimeSource;
}
namespace KVX::UI {
class AnimatedOverlay;
class Button;
class Overlay;
class PopupsHolder;
class Scroller;
class UIAnimation;
class UIController;
class UIElement;
}  // namespace KVX::UI

class BitmapFont;
class OverlaysBatch;
class OverlaysLayer;
class UIAtlas;

/// The legacy overlay toolkit's manager: it holds the atlases (as batches), the bitmap fonts, the popup holders, the
/// buttons, the scrollers and the animated overlays; after every frame it runs the full-screen fade, the popups,
/// the scrollers and the buttons from the touches, and the animations. Positions are screen pixels from the top
/// left (a touch's y becomes screen height − y).
///
/// It chooses between normal and double-resolution resources ("@x2") and can scale as one of a few reference
/// devices. Nothing of the game's own interface uses it; the framework's fade does.
class UIManager_OLD final : public engine::Component {
  TORVANE_COMPONENT(UIManager_OLD, engine::Component)

 public:
  enum class MultipleResolutionsBehavior { None = 0, MultipleBatches = 1, ScaleToFit = 2 };
  enum class DeviceSim { None = 0, iPhone = 1, iPhoneRetina = 2, iPad = 3, iPadRetina = 4 };
  enum class Orientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
  using Callback = std::function<void()>;
  static constexpr int kFingers = 4;
  /// The larger screen side from which the double-resolution resources are taken.
  static constexpr float kDoubleResolutionSide = 800;
  /// A drag longer than this takes the finger from the button it began on, pixels.
  static constexpr float kDragReleasesButton = 10;
  /// The clipping rectangle over the whole screen that holds the fade.
  static constexpr const char* kFadeClipName = "__Fade";
  static constexpr const char* kFadeBatchName = "Fade";

  static void Describe(engine::TypeInfo<UIManager_OLD>& type);
  static UIManager_OLD* Instance() { return instance; }
  UIManager_OLD();
  ~UIManager_OLD() override;

  // ---- the screen ----
  static float screenWidth();
  static float screenHeight();
  static bool UsesCustomScreenRect() { return useCustomScreenRect; }
  static KVX::UI::Rect CustomScreenRect() { return customScreenRect; }
  static void SetCustomScreenRect(int x, int y, int width, int height);
  static void SetNativeScreenRect();
  /// The screen's dots per inch; the desktop does not report one, so it is the density-independent 160.
  static float ScreenDpi();

  std::string GetResourceName(const std::string& baseName) const;
  void GetDeviceSimScaling(float& sx, float& sy) const;
  float GetDeviceSimDpi() const;
  float GetDeviceSimScreenMaxSize() const;
  MultipleResolutionsBehavior MultipleResBehavior() const { return multipleResBehavior; }

  // ---- registries ----
  OverlaysBatch* RegisterBatch(const std::string& name, int capacity, std::shared_ptr<engine::Texture> texture,
                               int insertIndex = -1, const engine::Mat4& matrix = engine::Mat4(1));
  OverlaysBatch* RegisterBatch(const std::string& name, int capacity, const std::string& texturePath,
                               int insertIndex = -1, const engine::Mat4& matrix = engine::Mat4(1));
  OverlaysBatch* GetBatch(const std::string& name) const;
  bool HasBatch(const std::string& name) const { return GetBatch(name) != nullptr; }
  KVX::UI::Rect GetOverlayRect(const std::string& batchName, const std::string& overlayName) const;
  bool HasOverlayRect(const std::string& batchName, const std::string& overlayName) const;
  bool RegisterFont(const std::string& name, BitmapFont* font);
  bool HasFont(const std::string& name) const { return GetFont(name) != nullptr; }
  BitmapFont* GetFont(const std::string& name) const;
  KVX::UI::PopupsHolder* RegisterPopupsHolder(const std::string& name);
  bool HasPopupHolder(const std::string& name) const { return holders.contains(name); }
  KVX::UI::PopupsHolder* GetPopupHolder(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<KVX::UI::PopupsHolder>>& PopupHolders() const { return holders; }

  // ---- controls ----
  void AddButton(std::shared_ptr<KVX::UI::Button> button);
  std::shared_ptr<KVX::UI::Button> AddButton(std::shared_ptr<KVX::UI::UIElement> normal,
                                             std::shared_ptr<KVX::UI::UIElement> mouseOver,
                                             std::shared_ptr<KVX::UI::UIElement> pressed,
                                             std::shared_ptr<KVX::UI::UIElement> disabled);
  void DestroyButton(const std::shared_ptr<KVX::UI::Button>& button);
  void DestroyButton(KVX::UI::Button* button);
  void DisableAllButtons();
  const std::vector<std::shared_ptr<KVX::UI::Button>>& Buttons() const { return buttons; }
  std::shared_ptr<KVX::UI::Scroller> AddScroller(const std::string& name, const KVX::UI::Rect& scrollArea);
  void DestroyScroller(const std::shared_ptr<KVX::UI::Scroller>& scroller);
  const std::vector<std::shared_ptr<KVX::UI::Scroller>>& Scrollers() const { return scrollers; }
  void NotifyScrollerActive(KVX::UI::Scroller* scroller, bool active);
  KVX::UI::UIAnimation CreateUIAnimation(const std::string& name, const std::string& batchName,
                                         const std::string& baseOverlayName, int startFrame, int endFrame) const;
  std::shared_ptr<KVX::UI::AnimatedOverlay> AddAnimatedOverlay(const engine::Mat4& matrix,
                                                               const KVX::UI::Rect& screenRect,
                                                               const engine::Color& color,
                                                               const KVX::UI::UIAnimation& animation);
  void DestroyAnimatedOverlay(const std::shared_ptr<KVX::UI::AnimatedOverlay>& overlay);

  // ---- the fade ----
  /// To black over `duration` seconds of real time (a partial fade takes its share); `onCompleted` at the end.
  void StartFadeOut(float duration, Callback onCompleted);
  void StartFadeIn(float duration, Callback onCompleted);
  bool FadeRunning() const { return fadeEndTime > 0; }
  const KVX::UI::Overlay* FadeOverlay() const { return fadeOverlay.get(); }

  int InputLayer() const { return inputLayer; }
  void InputLayer(int layer) { inputLayer = layer; }
  const std::shared_ptr<KVX::Core::TimeSource>& TimeSource() const { return uiTimeSource; }
  OverlaysLayer* GetOverlaysLayer() const { return layer.Get(); }
  KVX::UI::UIController* Controller() const { return controller.get(); }
  void Controller(std::shared_ptr<KVX::UI::UIController> value) { controller = std::move(value); }

  void OnCreate();
  void OnBegin();
  void OnLateFrame();
  void OnDestroy();
  void OnSceneLoaded();
  void OnNewLevelLoaded();

  // Scene settings.
  std::vector<engine::Ref<BitmapFont>> _fonts;
  std::vector<engine::Ref<UIAtlas>> _batches;
  MultipleResolutionsBehavior multipleResBehavior = MultipleResolutionsBehavior::None;
  DeviceSim deviceSim = DeviceSim::None;
  Orientation deviceSimOrientation = Orientation::LandscapeLeft;
  bool dontDestroyOnLoad = true;
  std::vector<std::string> resourceFonts;
  std::vector<std::string> resourceBatches;

  /// The screen the toolkit measures when there is no camera to ask (tests without drawing), pixels.
  static engine::IVec2 DeviceScreen();
  static void ResetScreen();

 private:
  bool SuffixMatches(const std::string& name) const;
  /// The hidden black overlay over the whole screen, in the batch "Fade", clipped by the fade's rectangle.
  void MakeFadeOverlay();
  void UpdateFade();
  void UpdateScrollerTouches();
  void UpdateButtonTouches();
  void ReleaseHolds(const KVX::UI::Button* button);
  void ReleaseHolds(const KVX::UI::Scroller* scroller);

  inline static UIManager_OLD* instance = nullptr;
  inline static bool useCustomScreenRect = false;
  inline static KVX::UI::Rect customScreenRect;

  std::shared_ptr<KVX::UI::UIController> controller;
  std::string resolutionSuffix;
  std::vector<engine::Ref<UIAtlas>> loadedBatches;
  std::vector<engine::Ref<BitmapFont>> loadedFonts;
  engine::Ref<OverlaysLayer> layer;
  std::map<std::string, engine::Ref<OverlaysBatch>> batches;
  std::map<std::string, engine::Ref<BitmapFont>> fonts;
  std::map<std::string, std::unique_ptr<KVX::UI::PopupsHolder>> holders;
  std::vector<std::shared_ptr<KVX::UI::Button>> buttons;
  std::array<std::shared_ptr<KVX::UI::Button>, kFingers> buttonUnderFinger;
  std::vector<std::shared_ptr<KVX::UI::AnimatedOverlay>> animatedOverlays;
  int inputLayer = 0;
  std::vector<std::shared_ptr<KVX::UI::Scroller>> scrollers;
  std::array<std::shared_ptr<KVX::UI::Scroller>, kFingers> scrollerUnderFinger;
  std::array<engine::Vec2, kFingers> scrollerLastDelta{};
  std::array<engine::Vec2, kFingers> scrollerTotalDelta{};
  std::shared_ptr<KVX::UI::Overlay> fadeOverlay;
  float fadeStartTime = 0;
  float fadeEndTime = -1;
  float fadeStartValue = 0;
  float fadeEndValue = 0;
  Callback fadeCompleted;
  std::shared_ptr<KVX::Core::TimeSource> uiTimeSource;
};

inline constexpr std::array<engine::EnumEntry<UIManager_OLD::MultipleResolutionsBehavior>, 3> kMultipleResolutionsNames{
    {{UIManager_OLD::MultipleResolutionsBehavior::None, "None"},
     {UIManager_OLD::MultipleResolutionsBehavior::MultipleBatches, "MultipleBatches"},
     {UIManager_OLD::MultipleResolutionsBehavior::ScaleToFit, "ScaleToFit"}}};
constexpr std::span<const engine::EnumEntry<UIManager_OLD::MultipleResolutionsBehavior>> EnumNamesOf(
    UIManager_OLD::MultipleResolutionsBehavior) {
  return kMultipleResolutionsNames;
}
inline constexpr std::array<engine::EnumEntry<UIManager_OLD::DeviceSim>, 5> kDeviceSimNames{
    {{UIManager_OLD::DeviceSim::None, "None"},
     {UIManager_OLD::DeviceSim::iPhone, "iPhone"},
     {UIManager_OLD::DeviceSim::iPhoneRetina, "iPhoneRetina"},
     {UIManager_OLD::DeviceSim::iPad, "iPad"},
     {UIManager_OLD::DeviceSim::iPadRetina, "iPadRetina"}}};
constexpr std::span<const engine::EnumEntry<UIManager_OLD::DeviceSim>> EnumNamesOf(UIManager_OLD::DeviceSim) {
  return kDeviceSimNames;
}
inline constexpr std::array<engine::EnumEntry<UIManager_OLD::Orientation>, 4> kOrientationNames{
    {{UIManager_OLD::Orientation::Portrait, "Portrait"},
     {UIManager_OLD::Orientation::PortraitUpsideDown, "PortraitUpsideDown"},
     {UIManager_OLD::Orientation::LandscapeLeft, "LandscapeLeft"},
     {UIManager_OLD::Orientation::LandscapeRight, "LandscapeRight"}}};
constexpr std::span<const engine::EnumEntry<UIManager_OLD::Orientation>> EnumNamesOf(UIManager_OLD::Orientation) {
  return kOrientationNames;
}
