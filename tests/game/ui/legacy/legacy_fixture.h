#pragma once

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/node.h"
#include "game/core/time_manager.h"
#include "game/ui/legacy/overlays_layer.h"
#include "game/ui/legacy/ui_manager_old.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <memory>

namespace legacy_testing {

/// A world with input, the clocks, an interface camera with the overlays layer on layer 8, and the legacy manager,
/// on the default 960 x 640 screen.
class LegacyTest : public ::testing::Test {
 protected:
  static constexpr int kOverlaysLayer = 8;

  LegacyTest() {
    UIManager_OLD::ResetScreen();
    input = &world->AddSystem(std::make_unique<engine::InputSystem>());
    world->SetInput(input);
    world->CreateNode("Time")->Add<TimeManager>();
    engine::Node* camera = world->CreateNode("UICamera");
    camera->Add<engine::Camera>()->orthographic = true;
    layer = camera->Add<OverlaysLayer>();
    layer->overlaysLayerMask = engine::LayerMask::Of(kOverlaysLayer);
  }

  UIManager_OLD* Manager() {
    if (!manager) manager = world->CreateNode("LegacyUI")->Add<UIManager_OLD>();
    return manager;
  }

  static std::shared_ptr<engine::Texture> Texture(int width = 64, int height = 64) {
    return std::make_shared<engine::Texture>(engine::Image(width, height));
  }

  /// A finger going down this frame and coming up in the next, at toolkit pixels (y from the top).
  void Tap(engine::Vec2 pixel, int finger = 0) {
    input->PressTouch(finger, input->FromTopLeft(pixel));
    world.Step();
    input->ReleaseTouch(finger, input->FromTopLeft(pixel));
    world.Step();
  }

  engine::testing::TestWorld world;
  engine::InputSystem* input = nullptr;
  OverlaysLayer* layer = nullptr;
  UIManager_OLD* manager = nullptr;
};

}  // namespace legacy_testing
