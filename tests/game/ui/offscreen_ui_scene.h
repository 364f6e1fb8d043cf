#pragma once

#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "ui_fixture.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace ui_testing {

/// A UI scene file drawn off-screen by the software renderer at 960 x 640, worked by injected touches.
class OffscreenUIScene : public UITest {
 protected:
  /// Loads the scene and steps one frame; the test fails at once when it cannot be drawn or loaded.
  void Open(std::string_view scene) {
    auto made = engine::GraphicsContext::CreateOffscreen(960, 640);
    ASSERT_TRUE(made) << made.Error();
    context = std::move(made.Value());
    render = &world->AddSystem(std::make_unique<engine::RenderSystem>(*world, *context));
    world->SetRender(render);
    ASSERT_TRUE(world->LoadSceneNow(scene).Ok()) << (world.errors.empty() ? "" : world.errors.front());
    manager = UIManager::Instance();
    world.Step();
  }

  void Resize(int width, int height, int steps = 1) {
    context->Resize(width, height);
    input->SetScreenSize(width, height);
    world.Step(steps);
  }

  /// The next frame's pixels, also written under $TORVANE_SHOTS when it is set.
  engine::Image Shot(const std::string& name) {
    world.Step();
    engine::Image image = render->ReadPixels();
    if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)image.WritePng(std::string(shots) + "/" + name);
    return image;
  }

  std::unique_ptr<engine::GraphicsContext> context;
  engine::RenderSystem* render = nullptr;
};

}  // namespace ui_testing
