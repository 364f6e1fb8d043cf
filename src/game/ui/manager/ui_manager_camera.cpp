#include "game/ui/manager/ui_manager.h"

#include "engine/render/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <algorithm>
#include <limits>

float UIManager::HeightFactor(int baseHeight, int pixelHeight) {
  // Whole-number division on purpose: a fractional factor would push y-anchored objects off the screen. Screens
  // taller than the design would give 0, which scales objects to nothing and divides y by 0.
  if (pixelHeight <= 0) return 1;
  return static_cast<float>(std::max(1, baseHeight / pixelHeight));
}

float UIManager::AspectFactor(int baseWidth, int baseHeight, float aspect) {
  if (baseWidth <= 0) return 1;
  return static_cast<float>(baseHeight) * aspect / static_cast<float>(baseWidth);
}

engine::Vec2 UIManager::LayoutFactors() const {
  const engine::Camera* camera = uiCamera.Get();
  if (!camera) return {1, 1};
  const engine::Vec4 pixels = camera->PixelRect();
  return {HeightFactor(baseScreenHeight, static_cast<int>(pixels.w)),
          AspectFactor(baseScreenWidth, baseScreenHeight, camera->Aspect())};
}

void UIManager::SetUpCamera() {
  if (!uiCamera) {
    const std::string name = "uiCamera_" + GetNode()->GetName();
    engine::World& world = GetWorld();
    engine::Node* found = world.Find(name);
    engine::Camera* camera = found ? found->Get<engine::Camera>() : nullptr;
    if (!camera) {
      engine::Node* node = world.CreateNode(name);
      // Tagged so that what broadcasts to the interface's camera (the web portal's input lock) finds it.
      node->SetTag(engine::Name("UICamera"));
      node->SetPositionAndRotation(GetNode()->Position(), GetNode()->Rotation());
      if (dontDestroyOnLoad) node->SetPersistent();
      camera = node->Add<engine::Camera>();
      camera->orthographic = true;
      // The UI draws over whatever the scene's cameras drew, and after all of them: it clears the depth buffer
      // only, keeping their colours.
      camera->clear = engine::ClearMode::Depth;
      camera->testsEarlierDepth = false;
      camera->depth = std::numeric_limits<float>::max();
      camera->nearClip = 0;
    }
    uiCamera = camera;
    camera->cullingMask = uiLayers;
    camera->size = static_cast<float>(baseScreenHeight) * 0.5f / pixelsPerUnit;
  }
  // The aspect follows the screen by itself; the far plane follows the setting.
  uiCamera->farClip = maxDepth;
}

void UIManager::DestroyCamera() {
  engine::Camera* camera = uiCamera.Get();
  uiCamera = nullptr;
  if (!camera) return;
  // Renamed so that a manager enabled again in this frame makes a new one rather than finding the doomed one.
  camera->GetNode()->SetName("");
  GetWorld().Destroy(camera->GetNode());
}

void UIManager::DetectScreenSize() {
  const engine::Camera* camera = uiCamera.Get();
  if (!camera) return;
  const engine::Vec4 pixels = camera->PixelRect();
  const int width = static_cast<int>(pixels.z);
  const int height = static_cast<int>(pixels.w);
  if (width == prevScreenWidth && height == prevScreenHeight) return;
  for (UILayoutAndScaling* layout : layouts) layout->ResetLayoutAndScaling();
  prevScreenWidth = width;
  prevScreenHeight = height;
  shouldDoLayout = true;
}

void UIManager::Relayout() {
  if (!shouldDoLayout) return;
  const engine::Vec2 factors = LayoutFactors();
  for (UILayoutAndScaling* layout : layouts) layout->UpdateLayoutAndScaling(factors.x, factors.y);
  shouldDoLayout = false;
}

void UIManager::AddLayout(UILayoutAndScaling* layout) {
  layouts.Add(layout);
  if (uiCamera) {
    const engine::Vec2 factors = LayoutFactors();
    layout->UpdateLayoutAndScaling(factors.x, factors.y);
  }
}
