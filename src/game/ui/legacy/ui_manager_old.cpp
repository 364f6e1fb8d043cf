/*
 * Keeps the legacy toolkit's shared state: the screen it measures by, the registered batches,
 * fonts and popup holders, the live controls and the fade. OnCreate finds the scene's
 * OverlaysLayer, picks the resolution variant, registers the fonts and batches whose suffix
 * matches, then builds the fade overlay; later steps read what earlier ones set, so the order
 * matters. OnLateFrame advances all of these and flushes the layer last. Batch, cut and font
 * lookups pass through GetResourceName, so callers give base names without a suffix.
 */
#include "game/ui/legacy/ui_manager_old.h"

#include "engine/assets/asset.h"
#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "game/core/asserts.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"
#include "game/ui/legacy/bitmap_font.h"
#include "game/ui/legacy/button.h"
#include "game/ui/legacy/overlay.h"
#include "game/ui/legacy/overlays_batch.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/popup.h"
#include "game/ui/legacy/scroller.h"
#include "game/ui/legacy/ui_atlas.h"
#include "game/ui/legacy/ui_controller.h"

using KVX::Core::Asserts;
using KVX::UI::Rect;

namespace {
// A device screen to scale against. The portrait sides must be stored shorter first, because
// GetDeviceSimScreenMaxSize takes portraitHeight as the longer one.
struct ReferenceDevice {
  UIManager_OLD::DeviceSim sim;
  int portraitWidth, portraitHeight;
  float dpi;
};
constexpr std::array kReferenceDevices{
    ReferenceDevice{UIManager_OLD::DeviceSim::iPhone, 320, 480, 163},
    ReferenceDevice{UIManager_OLD::DeviceSim::iPhoneRetina, 640, 960, 326},
    ReferenceDevice{UIManager_OLD::DeviceSim::iPad, 768, 1024, 132},
    ReferenceDevice{UIManager_OLD::DeviceSim::iPadRetina, 1536, 2048, 264},
};
/// The screen's dots per inch where the device does not say.
constexpr float kScreenDpi = 160;
// RegisterBatch treats scale factors within this distance of 1 as unscaled.
constexpr float kEpsilon = 1e-6f;

// Null for a value that has no row in the table; the getters for scaling, dpi and size then fall
// back to factors of 1, the default dpi and the real screen.
const ReferenceDevice* FindDevice(UIManager_OLD::DeviceSim sim) {
  for (const auto& each : kReferenceDevices) {
    if (each.sim == sim) return &each;
  }
  return nullptr;
}

/// The part of a name after its last "@", or "" without one.
std::string Suffix(const std::string& name) {
  // Searches from the end, so "a@b@x2" gives "x2".
  const size_t at = name.rfind('@');
  return at == std::string::npos ? std::string() : name.substr(at + 1);
}
}  // namespace

void UIAtlas::CutData::Describe(engine::TypeInfo<CutData>& type) {
  type.Field("name", &CutData::name).Field("rect", &CutData::rect);
}

void UIAtlas::Describe(engine::TypeInfo<UIAtlas>& type) {
  type.Field("atlas", &UIAtlas::atlas).Field("capacity", &UIAtlas::capacity).Field("cuts", &UIAtlas::cuts);
}
TORVANE_REGISTER(UIAtlas);

void UIManager_OLD::Describe(engine::TypeInfo<UIManager_OLD>& type) {
  type.Field("_fonts", &UIManager_OLD::_fonts)
      .Field("_batches", &UIManager_OLD::_batches)
      .Field("multipleResBehavior", &UIManager_OLD::multipleResBehavior)
      .Field("deviceSim", &UIManager_OLD::deviceSim)
      .Field("deviceSimOrientation", &UIManager_OLD::deviceSimOrientation)
      .Field("dontDestroyOnLoad", &UIManager_OLD::dontDestroyOnLoad)
      .Field("resourceFonts", &UIManager_OLD::resourceFonts)
      .Field("resourceBatches", &UIManager_OLD::resourceBatches)
      .Handler("OnNewLevelLoaded", &UIManager_OLD::OnNewLevelLoaded);
}

TORVANE_REGISTER(UIManager_OLD);

UIManager_OLD::UIManager_OLD() = default;
UIManager_OLD::~UIManager_OLD() = default;

// ---- the screen ----

engine::IVec2 UIManager_OLD::DeviceScreen() {
  // Tries the layer's camera, then any camera in the current world, then a fixed size, so callers
  // get an answer even before a manager or layer exists. A custom screen rectangle plays no part
  // here.
  if (instance && instance->layer.Get() && instance->layer->Camera()) return instance->layer->Camera()->ScreenSize();
  if (const engine::World* world = engine::World::Current()) {
    if (auto* camera = world->FindFirst<engine::Camera>()) return camera->ScreenSize();
  }
  return {960, 640};
}

float UIManager_OLD::screenWidth() {
  return useCustomScreenRect ? customScreenRect.width : static_cast<float>(DeviceScreen().x);
}

float UIManager_OLD::screenHeight() {
  return useCustomScreenRect ? customScreenRect.height : static_cast<float>(DeviceScreen().y);
}

void UIManager_OLD::SetCustomScreenRect(int x, int y, int width, int height) {
  useCustomScreenRect = true;
  customScreenRect =
      Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width), static_cast<float>(height));
}

// Only the flag is dropped; the stored rectangle keeps its values until it is set again or
// ResetScreen clears it.
void UIManager_OLD::SetNativeScreenRect() { useCustomScreenRect = false; }

float UIManager_OLD::ScreenDpi() { return kScreenDpi; }

// The flag and rectangle are static and OnDestroy leaves them alone, so a custom screen stays in
// force from one manager to the next until this or SetNativeScreenRect is called.
void UIManager_OLD::ResetScreen() {
  useCustomScreenRect = false;
  customScreenRect = {};
}

std::string UIManager_OLD::GetResourceName(const std::string& baseName) const {
  if (multipleResBehavior == MultipleResolutionsBehavior::None) return baseName;
  const engine::IVec2 screen = DeviceScreen();
  // The larger device side decides: at kDoubleResolutionSide or more, "hud" becomes "hud@x2". The
  // test must stay the same as the one in OnCreate, which decides which variants get registered.
  return std::max(screen.x, screen.y) >= kDoubleResolutionSide ? baseName + "@x2" : baseName;
}

// Gives the factors from the reference device, turned to its simulated orientation, to the
// toolkit's screen: 960 by 640 pixels over a 480 by 320 landscape gives 2 and 2. The axes are
// worked out apart, so a screen of another shape gets two different factors.
void UIManager_OLD::GetDeviceSimScaling(float& sx, float& sy) const {
  const ReferenceDevice* device = FindDevice(deviceSim);
  if (!device) {
    sx = sy = 1;
    return;
  }
  const bool portrait =
      deviceSimOrientation == Orientation::Portrait || deviceSimOrientation == Orientation::PortraitUpsideDown;
  const float width = static_cast<float>(portrait ? device->portraitWidth : device->portraitHeight);
  const float height = static_cast<float>(portrait ? device->portraitHeight : device->portraitWidth);
  sx = screenWidth() / width;
  sy = screenHeight() / height;
}

float UIManager_OLD::GetDeviceSimDpi() const {
  const ReferenceDevice* device = FindDevice(deviceSim);
  return device ? device->dpi : kScreenDpi;
}

// The longer side whatever the orientation. Without a reference device it is the real screen's
// longer side, even while a custom rectangle is in use.
float UIManager_OLD::GetDeviceSimScreenMaxSize() const {
  const ReferenceDevice* device = FindDevice(deviceSim);
  if (device) return static_cast<float>(device->portraitHeight);
  const engine::IVec2 screen = DeviceScreen();
  return static_cast<float>(std::max(screen.x, screen.y));
}

// The comparison is exact: when resolutionSuffix is "x2", only names ending in "@x2" pass and the
// plain variants are skipped.
bool UIManager_OLD::SuffixMatches(const std::string& name) const { return Suffix(name) == resolutionSuffix; }

// ---- creation ----

void UIManager_OLD::OnCreate() {
  Asserts::Assert(instance == nullptr, "a second legacy UI manager");
  // Set before the rest because DeviceScreen, called further down, reaches the layer's camera
  // through it.
  instance = this;
  controller.reset();
  engine::World& world = GetWorld();
  layer = world.FindFirst<OverlaysLayer>();
  // Without a layer no batch can be registered, so creation stops before any font, batch or fade
  // overlay is made. StartFadeOut and StartFadeIn then return at their null checks.
  if (!layer) {
    engine::Log::Error("UIManager_OLD on {}: the scene has no OverlaysLayer", GetNode()->GetName());
    return;
  }
  layer->Initialize(dontDestroyOnLoad);
  if (dontDestroyOnLoad && !GetNode()->Parent()) GetNode()->SetPersistent(true);

  // Any behaviour but None replaces the reference device set in the scene with one that fits the
  // real screen. This has to come before the loops below, because they filter names by the suffix
  // and RegisterBatch scales by the device.
  if (multipleResBehavior != MultipleResolutionsBehavior::None) {
    const engine::IVec2 screen = DeviceScreen();
    deviceSim = DeviceSim::iPhone;
    if (std::max(screen.x, screen.y) >= kDoubleResolutionSide) {
      deviceSim = DeviceSim::iPhoneRetina;
      resolutionSuffix = "x2";
    }
  }
  // Fonts are registered under the full node name, suffix included, since that is the name GetFont
  // looks up after GetResourceName.
  for (const auto& font : _fonts) {
    if (!font || !SuffixMatches(font->GetNode()->GetName())) continue;
    font->Initialize();
    RegisterFont(font->GetNode()->GetName(), font.Get());
  }
  // The path is filtered before anything is instantiated, so the other resolution's fonts are not
  // created. The key is the made node's name rather than the path, and both must carry the right
  // suffix for GetFont to find it.
  for (const std::string& path : resourceFonts) {
    if (!SuffixMatches(path)) continue;
    engine::Node* made = world.Instantiate(path, GetNode());
    BitmapFont* font = made ? made->Get<BitmapFont>() : nullptr;
    if (!font) continue;
    font->Initialize();
    loadedFonts.push_back(font);
    RegisterFont(made->GetName(), font);
  }
  for (const auto& atlas : _batches) {
    if (!atlas || !SuffixMatches(atlas->GetNode()->GetName())) continue;
    RegisterBatch(atlas->GetNode()->GetName(), atlas->capacity, atlas->atlas);
  }
  for (const std::string& path : resourceBatches) {
    if (!SuffixMatches(path)) continue;
    engine::Node* made = world.Instantiate(path, GetNode());
    UIAtlas* atlas = made ? made->Get<UIAtlas>() : nullptr;
    if (!atlas) continue;
    // Kept besides the batch because GetOverlayRect and HasOverlayRect read cuts from the atlases,
    // not from the batches.
    loadedBatches.push_back(atlas);
    RegisterBatch(made->GetName(), atlas->capacity, atlas->atlas);
  }

  // The texture is opaque black, so a fade has only the overlay's alpha to change.
  engine::Image black(2, 2);
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 2; ++x) black.SetPixel(x, y, engine::Color(0, 0, 0, 1));
  }
  auto fadeTexture =
      std::make_shared<engine::Texture>(std::move(black), engine::TextureWrap::Clamp, engine::TextureFilter::Nearest);
  // The batch holds a single overlay, hence the capacity of 1. It must be registered before
  // MakeFadeOverlay, which looks it up by name.
  RegisterBatch(kFadeBatchName, 1, fadeTexture);
  MakeFadeOverlay();
}

void UIManager_OLD::MakeFadeOverlay() {
  // Looked up by its bare name rather than through GetBatch, which could append "@x2" and miss it.
  auto found = batches.find(kFadeBatchName);
  if (found == batches.end() || !found->second) return;
  const Rect screen(0, 0, screenWidth(), screenHeight());
  fadeOverlay = std::make_shared<KVX::UI::Overlay>(found->second.Get(), engine::Mat4(1), screen, Rect(0, 0, 2, 2),
                                                   engine::Color(0, 0, 0, 0));
  // Clipped content is drawn by cameras of its own after the unclipped batches: the fade takes the first clipping
  // rectangle, whose camera draws last, so that it darkens those too.
  fadeOverlay->SetScissorRect(kFadeClipName, screen);
  // Starts hidden as well as transparent; StartFadeOut and StartFadeIn make it visible.
  fadeOverlay->Visibility(false);
}

void UIManager_OLD::OnBegin() {
  uiTimeSource = std::make_shared<KVX::Core::TimeSource>();
  if (TimeManager* time = TimeManager::Instance()) time->AddSource(uiTimeSource);
}

void UIManager_OLD::OnDestroy() {
  if (TimeManager* time = TimeManager::Instance(); time && uiTimeSource) time->RemoveSource(uiTimeSource);
  fonts.clear();
  for (auto& [name, holder] : holders) holder->Destroy();
  holders.clear();
  // A null layer skips the removal and null batches are passed over; the map is cleared either
  // way.
  if (OverlaysLayer* overlays = layer.Get()) {
    for (auto& [name, batch] : batches) {
      if (batch.Get()) overlays->RemoveBatch(batch.Get());
    }
  }
  batches.clear();
  // Left alone when another manager has taken the pointer over.
  if (instance == this) instance = nullptr;
}

void UIManager_OLD::OnSceneLoaded() { OnNewLevelLoaded(); }

void UIManager_OLD::OnNewLevelLoaded() {
  // A manager that goes with its scene keeps the layer found in OnCreate; only one that outlives a
  // load has to look again.
  if (!dontDestroyOnLoad) return;
  // The new scene's layer is set up as at creation; a layer that outlived the load is already.
  OverlaysLayer* found = GetWorld().FindFirst<OverlaysLayer>();
  if (found && found != layer.Get()) {
    layer = found;
    found->Initialize(dontDestroyOnLoad);
  }
}

// ---- registries ----

OverlaysBatch* UIManager_OLD::RegisterBatch(const std::string& name, int capacity,
                                            std::shared_ptr<engine::Texture> texture, int insertIndex,
                                            const engine::Mat4& matrix) {
  // A taken name is refused rather than replaced: the earlier batch would lose its map entry, and
  // OnDestroy would no longer remove it from the layer.
  OverlaysLayer* overlays = layer.Get();
  if (!overlays || batches.contains(name)) {
    engine::Log::Error("UIManager_OLD: cannot register the batch {}{}", name,
                       overlays ? ": the name is taken" : ": no overlays layer");
    return nullptr;
  }
  // A negative index appends the batch, and any other index inserts it at that place among the
  // layer's batches.
  OverlaysBatch* batch = insertIndex < 0 ? overlays->AddBatch(capacity, std::move(texture), matrix)
                                         : overlays->InsertBatch(capacity, std::move(texture), matrix, insertIndex);
  batch->GetNode()->SetName(name);
  // Scaled cuts are smoothed with bilinear filtering. When both factors are 1 the texture keeps
  // the filter it came with.
  if (multipleResBehavior == MultipleResolutionsBehavior::ScaleToFit && batch->Image()) {
    float sx = 1, sy = 1;
    GetDeviceSimScaling(sx, sy);
    if (std::abs(sx - 1) > kEpsilon || std::abs(sy - 1) > kEpsilon) {
      batch->Image()->SetFilter(engine::TextureFilter::Bilinear);
    }
  }
  batches[name] = batch;
  return batch;
}

OverlaysBatch* UIManager_OLD::RegisterBatch(const std::string& name, int capacity, const std::string& texturePath,
                                            int insertIndex, const engine::Mat4& matrix) {
  auto texture = GetWorld().Assets().Load<engine::Texture>(texturePath);
  return RegisterBatch(name, capacity, std::move(texture), insertIndex, matrix);
}

OverlaysBatch* UIManager_OLD::GetBatch(const std::string& name) const {
  // Null for a name that is not registered. Where GetResourceName adds the suffix, asking for
  // "hud" finds "hud@x2".
  auto found = batches.find(GetResourceName(name));
  return found == batches.end() ? nullptr : found->second.Get();
}

bool UIManager_OLD::HasOverlayRect(const std::string& batchName, const std::string& overlayName) const {
  const std::string name = GetResourceName(batchName);
  // The first atlas with the name decides, and atlases set in the scene come before those loaded
  // from paths. A cut missing there is not sought in a later atlas of the same name.
  auto search = [&](const std::vector<engine::Ref<UIAtlas>>& atlases) -> const UIAtlas* {
    for (const auto& atlas : atlases) {
      if (atlas && atlas->GetNode()->GetName() == name) return atlas.Get();
    }
    return nullptr;
  };
  const UIAtlas* atlas = search(_batches);
  if (!atlas) atlas = search(loadedBatches);
  if (!atlas) return false;
  for (const auto& cut : atlas->cuts) {
    if (cut.name == overlayName) return true;
  }
  return false;
}

// Unlike HasOverlayRect, this expects the cut to exist: a missing atlas or cut fails an assert,
// and a default rectangle is returned if execution goes on. Ask HasOverlayRect first when the name
// may be absent.
Rect UIManager_OLD::GetOverlayRect(const std::string& batchName, const std::string& overlayName) const {
  const std::string name = GetResourceName(batchName);
  for (const auto* list : {&_batches, &loadedBatches}) {
    for (const auto& atlas : *list) {
      if (!atlas || atlas->GetNode()->GetName() != name) continue;
      for (const auto& cut : atlas->cuts) {
        if (cut.name == overlayName) return Rect::FromVec4(cut.rect);
      }
      Asserts::Assert(false, "no such cut in the atlas");
      return {};
    }
  }
  Asserts::Assert(false, "no such atlas");
  return {};
}

// The font registered first keeps the name; a later one is refused with false.
bool UIManager_OLD::RegisterFont(const std::string& name, BitmapFont* font) {
  if (fonts.contains(name)) {
    engine::Log::Error("UIManager_OLD: a font named {} is registered already", name);
    return false;
  }
  fonts[name] = font;
  return true;
}

BitmapFont* UIManager_OLD::GetFont(const std::string& name) const {
  auto found = fonts.find(GetResourceName(name));
  return found == fonts.end() ? nullptr : found->second.Get();
}

// Holder names are used as given, with no resolution suffix. The manager owns the holder and
// destroys it in OnDestroy, so the returned pointer must not be used after that.
KVX::UI::PopupsHolder* UIManager_OLD::RegisterPopupsHolder(const std::string& name) {
  if (holders.contains(name)) {
    engine::Log::Error("UIManager_OLD: a popup holder named {} is registered already", name);
    return nullptr;
  }
  return (holders[name] = std::make_unique<KVX::UI::PopupsHolder>()).get();
}

KVX::UI::PopupsHolder* UIManager_OLD::GetPopupHolder(const std::string& name) const {
  auto found = holders.find(name);
  return found == holders.end() ? nullptr : found->second.get();
}

// ---- controls ----

void UIManager_OLD::AddButton(std::shared_ptr<KVX::UI::Button> button) {
  // Null is dropped here so that loops over the list, such as the one in DisableAllButtons, can
  // use each entry unchecked.
  if (button) buttons.push_back(std::move(button));
}

std::shared_ptr<KVX::UI::Button> UIManager_OLD::AddButton(std::shared_ptr<KVX::UI::UIElement> normal,
                                                          std::shared_ptr<KVX::UI::UIElement> mouseOver,
                                                          std::shared_ptr<KVX::UI::UIElement> pressed,
                                                          std::shared_ptr<KVX::UI::UIElement> disabled) {
  auto button = std::make_shared<KVX::UI::Button>(std::move(normal), std::move(mouseOver), std::move(pressed),
                                                  std::move(disabled));
  buttons.push_back(button);
  return button;
}

// Empties every finger slot that holds the button, so that a touch in progress neither keeps it
// alive nor acts on it.
void UIManager_OLD::ReleaseHolds(const KVX::UI::Button* button) {
  for (auto& held : buttonUnderFinger) {
    if (held.get() == button) held.reset();
  }
}

void UIManager_OLD::ReleaseHolds(const KVX::UI::Scroller* scroller) {
  for (auto& held : scrollerUnderFinger) {
    if (held.get() == scroller) held.reset();
  }
}

// A button that is not in the list is destroyed all the same; only the erase is skipped.
void UIManager_OLD::DestroyButton(KVX::UI::Button* button) {
  if (!button) return;
  ReleaseHolds(button);
  auto found = std::find_if(buttons.begin(), buttons.end(), [button](const auto& b) { return b.get() == button; });
  // Kept alive until its elements are gone, even when the list held its last reference.
  std::shared_ptr<KVX::UI::Button> keep = found != buttons.end() ? *found : nullptr;
  button->Destroy();
  // The iterator from the search above is still in use, so the button's Destroy must not take it
  // off the list itself.
  if (found != buttons.end()) buttons.erase(found);
}

void UIManager_OLD::DestroyButton(const std::shared_ptr<KVX::UI::Button>& button) { DestroyButton(button.get()); }

void UIManager_OLD::DisableAllButtons() {
  for (auto& button : buttons) button->State(KVX::UI::Button::StateType::Disabled);
  // Held buttons are let go too, so that a finger already down does not go on working a disabled
  // button.
  for (auto& held : buttonUnderFinger) held.reset();
}

std::shared_ptr<KVX::UI::Scroller> UIManager_OLD::AddScroller(const std::string& name, const Rect& scrollArea) {
  auto scroller = std::make_shared<KVX::UI::Scroller>(name, scrollArea);
  // The manager shares ownership with the caller until DestroyScroller takes the scroller off the
  // list.
  scrollers.push_back(scroller);
  return scroller;
}

void UIManager_OLD::DestroyScroller(const std::shared_ptr<KVX::UI::Scroller>& scroller) {
  if (!scroller) return;
  ReleaseHolds(scroller.get());
  scroller->Destroy();
  std::erase(scrollers, scroller);
}

// The scroller's name is also the name of its clipping rectangle in the layer, which is switched
// together with it. A scroller that goes inactive also loses the fingers holding it.
void UIManager_OLD::NotifyScrollerActive(KVX::UI::Scroller* scroller, bool active) {
  if (!scroller) return;
  if (!active) ReleaseHolds(scroller);
  if (OverlaysLayer* overlays = layer.Get()) overlays->SetScissorRectActive(scroller->Name(), active);
}

KVX::UI::UIAnimation UIManager_OLD::CreateUIAnimation(const std::string& name, const std::string& batchName,
                                                      const std::string& base, int startFrame, int endFrame) const {
  std::vector<Rect> frames;
  // A negative start or end means one still frame, cut by the bare base name. Otherwise both ends
  // count and numbers are not padded: "run" from 1 to 3 takes run1, run2 and run3. An end below
  // the start gives no frames.
  if (startFrame < 0 || endFrame < 0) {
    frames.push_back(GetOverlayRect(batchName, base));
  } else {
    for (int i = startFrame; i <= endFrame; ++i) frames.push_back(GetOverlayRect(batchName, base + std::to_string(i)));
  }
  return KVX::UI::UIAnimation(name, GetBatch(batchName), std::move(frames));
}

std::shared_ptr<KVX::UI::AnimatedOverlay> UIManager_OLD::AddAnimatedOverlay(const engine::Mat4& matrix,
                                                                            const Rect& screenRect,
                                                                            const engine::Color& color,
                                                                            const KVX::UI::UIAnimation& animation) {
  auto overlay = std::make_shared<KVX::UI::AnimatedOverlay>(matrix, screenRect, color, animation);
  // The list is what keeps the animation running: OnLateFrame updates its entries until
  // DestroyAnimatedOverlay takes this one off.
  animatedOverlays.push_back(overlay);
  return overlay;
}

void UIManager_OLD::DestroyAnimatedOverlay(const std::shared_ptr<KVX::UI::AnimatedOverlay>& overlay) {
  if (!overlay) return;
  overlay->Destroy();
  std::erase(animatedOverlays, overlay);
}

// ---- the fade ----

void UIManager_OLD::StartFadeOut(float duration, Callback onCompleted) {
  // A level load clears the clipping rectangles, and the fade's batch with them.
  if (fadeOverlay && !fadeOverlay->Batch()) MakeFadeOverlay();
  // Without an overlay the request is dropped and the callback is not called.
  if (!fadeOverlay) return;
  if (!fadeOverlay->Visibility()) fadeOverlay->Visibility(true);
  // Measured on the real-time clock, not on uiTimeSource; UpdateFade must read the same clock.
  fadeStartTime = KVX::Core::TimeSource::RealTimeSinceStartup();
  // Starting from the present alpha lets a fade take over from a running one without a jump.
  fadeStartValue = fadeOverlay->Color().a;
  fadeEndValue = 1;
  // The time shrinks with the darkness already reached, which keeps the speed constant: from alpha
  // 0.25 a duration of 2 takes 1.5 seconds. At alpha 1 it takes none, and the next UpdateFade ends
  // the fade and runs the callback.
  fadeEndTime = fadeStartTime + (1 - fadeStartValue) * duration;
  // Replaces the callback of a fade still under way, which is then not called.
  fadeCompleted = std::move(onCompleted);
}

void UIManager_OLD::StartFadeIn(float duration, Callback onCompleted) {
  // A level load clears the clipping rectangles, and the fade's batch with them.
  if (fadeOverlay && !fadeOverlay->Batch()) MakeFadeOverlay();
  if (!fadeOverlay) return;
  if (!fadeOverlay->Visibility()) fadeOverlay->Visibility(true);
  fadeStartTime = KVX::Core::TimeSource::RealTimeSinceStartup();
  fadeStartValue = fadeOverlay->Color().a;
  fadeEndValue = 0;
  // The share still to clear is the alpha itself: from 0.25 a duration of 2 takes 0.5 seconds.
  fadeEndTime = fadeStartTime + fadeStartValue * duration;
  fadeCompleted = std::move(onCompleted);
}

void UIManager_OLD::UpdateFade() {
  // An end time of zero or less means that no fade is running; a finished fade sets it to -1
  // below.
  if (fadeEndTime <= 0 || !fadeOverlay) return;
  const float now = KVX::Core::TimeSource::RealTimeSinceStartup();
  float value = fadeEndValue;
  bool running = false;
  // Guards the division when the fade has no length; the value then stays at its end and the fade
  // finishes at once. Otherwise it is a linear blend: half way from 0.25 to 1 gives 0.625.
  if (fadeEndTime > fadeStartTime) {
    const float t = std::clamp((now - fadeStartTime) / (fadeEndTime - fadeStartTime), 0.0f, 1.0f);
    value = (1 - t) * fadeStartValue + t * fadeEndValue;
    running = now <= fadeEndTime;
  }
  engine::Color color = fadeOverlay->Color();
  color.a = value;
  fadeOverlay->Color(color);
  if (running) return;
  color.a = fadeEndValue;
  fadeOverlay->Color(color);
  // Marked as finished before the callback runs, so that the end time of a fade started there is
  // not overwritten.
  fadeEndTime = -1;
  // A completed fade-in hides the overlay, while a completed fade-out leaves it visible and the
  // screen dark until the next fade-in.
  if (fadeEndValue < 0.01f) fadeOverlay->Visibility(false);
  // Taken first: the callback may start the next fade.
  if (Callback done = std::move(fadeCompleted)) done();
}

// ---- the frame ----

void UIManager_OLD::OnLateFrame() {
  // Runs first, so a callback that ends a fade takes effect before the popups, touches and
  // controller are handled in the same frame.
  UpdateFade();
  for (auto& [name, holder] : holders) {
    holder->Update();
    holder->GUIUpdate();
  }
  UpdateScrollerTouches();
  UpdateButtonTouches();
  for (auto it = animatedOverlays.rbegin(); it != animatedOverlays.rend(); ++it) (*it)->Update();
  // The controller is optional: OnCreate clears it, and without one this step is skipped.
  if (controller) {
    controller->Update();
    controller->GUIUpdate();
  }
  // Flushed last, so that what the fade, popups, touches, animations and controller changed above
  // is included in this frame.
  if (OverlaysLayer* overlays = layer.Get()) overlays->FlushAll();
}
