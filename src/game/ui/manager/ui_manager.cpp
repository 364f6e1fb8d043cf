/*
 * Drives the interface in two steps per frame: the frame step readies the camera, scrollers and
 * slices, and the late step lays out, routes touches and then updates what depends on them.
 * Between OnBegin and OnDestroy it keeps its own time source registered with the time manager, if
 * there is one, while pausing the game acts on the master source.
 */
#include "game/ui/manager/ui_manager.h"

#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/core/time_source.h"

namespace {
// Before the game's own frame steps, after the clocks.
constexpr int kStepsBeforeGame = -100;
}  // namespace

void UIManager::Describe(engine::TypeInfo<UIManager>& type) {
  type.Field("uiLayers", &UIManager::uiLayers)
      .Field("baseScreenWidth", &UIManager::baseScreenWidth)
      .Field("baseScreenHeight", &UIManager::baseScreenHeight)
      .Field("pixelsPerUnit", &UIManager::pixelsPerUnit)
      .Field("maxDepth", &UIManager::maxDepth)
      .Field("dontDestroyOnLoad", &UIManager::dontDestroyOnLoad)
      .Field("disableEngineMouseEvents", &UIManager::disableEngineMouseEvents)
      .Field("disableInputs", &UIManager::disableInputs)
      .ExecutionOrder(kStepsBeforeGame);
}

void UIManager::OnCreate() {
  RegisterInstance();
  flyers.Initialize();
  // Room for 64 entries up front; this is capacity, not a limit.
  buttonsBuffer.reserve(64);
  if (dontDestroyOnLoad) GetNode()->SetPersistent();
}

void UIManager::OnEnable() { SetUpCamera(); }

void UIManager::OnDisable() { DestroyCamera(); }

void UIManager::OnBegin() {
  // The UI's clock runs on whatever the game's does: popups pause only the master source.
  uiTimeSource = std::make_shared<KVX::Core::TimeSource>();
  if (TimeManager* time = TimeManager::Instance()) time->AddSource(uiTimeSource);
}

void UIManager::OnDestroy() {
  // The source is still null if OnBegin never ran, and the time manager may already be gone.
  if (TimeManager* time = TimeManager::Instance(); time && uiTimeSource) time->RemoveSource(uiTimeSource);
  UnregisterInstance();
}

void UIManager::OnFrame() {
  SetUpCamera();
  RouteScrollers();
  for (UINineSlice* slice : nineSlices) slice->UpdateSlices();
  DetectScreenSize();
}

void UIManager::OnLateFrame() {
  // Layout comes before touch routing, so touches are handled after this frame's layout pass.
  Relayout();
  RouteTouches();
  for (UITextField* field : textFields) field->UpdateText();
  StepFlyers();
  // Slices get a second pass, after the layout, text and flyer steps.
  for (UINineSlice* slice : nineSlices) slice->LateUpdateSlices();
}

void UIManager::PauseGame() {
  if (TimeManager* time = TimeManager::Instance()) time->MasterSource()->Pause();
}

void UIManager::ResumeGame() {
  if (TimeManager* time = TimeManager::Instance()) time->MasterSource()->Resume();
}

TORVANE_REGISTER(UIManager);
