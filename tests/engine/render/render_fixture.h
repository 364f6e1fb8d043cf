#pragma once

#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace engine::testing {

/// A world that draws off-screen into a small framebuffer on the real software renderer, with its own content folder
/// for files written by the test.
class RenderFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 160;
  static constexpr int kHeight = 120;

  RenderFixture() : folder_(MakeFolder()), context_(MakeContext()), world(folder_.string()) {
    if (!context_) return;
    render = &world->AddSystem(std::make_unique<RenderSystem>(*world, *context_));
    world->SetRender(render);
  }
  ~RenderFixture() override {
    world.world.reset();
    std::filesystem::remove_all(folder_);
  }

  void SetUp() override { ASSERT_TRUE(context_) << contextError_; }

  /// A camera at `position` looking along +z.
  Camera* AddCamera(const Vec3& position, float depth = 0) {
    Node* node = world->CreateNode("Camera");
    node->SetPosition(position);
    Camera* camera = node->Add<Camera>();
    camera->depth = depth;
    camera->background = Color(0, 0, 0, 1);
    return camera;
  }

  std::shared_ptr<Material> Flat(const Color& color, ShaderKind shader = ShaderKind::Unlit) {
    auto material = std::make_shared<Material>();
    material->shader = shader;
    material->color = color;
    return material;
  }

  MeshRenderer* AddBox(const char* name, const Vec3& position, const Vec3& size, std::shared_ptr<Material> material) {
    Node* node = world->CreateNode(name);
    node->SetPosition(position);
    auto mesh = std::make_shared<Mesh>();
    mesh->AddBox(Vec3(0), size, Color(1, 1, 1, 1));
    MeshRenderer* renderer = node->Add<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->materials = {std::move(material)};
    return renderer;
  }

  Image Frame() {
    world.Step();
    return render->ReadPixels();
  }

  void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories((folder_ / path).parent_path());
    std::ofstream(folder_ / path, std::ios::binary) << bytes;
  }
  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
  }
  const std::filesystem::path& Folder() const { return folder_; }

  /// Keeps a picture for a person to look at when TORVANE_SHOTS names a folder.
  static void Keep(const Image& image, const std::string& name) {
    if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)image.WritePng(std::string(shots) + "/" + name);
  }

 private:
  static std::filesystem::path MakeFolder() {
    static int count = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("torvane-render-" + std::to_string(::getpid()) + "-" + std::to_string(count++));
    std::filesystem::create_directories(folder);
    return folder;
  }
  std::unique_ptr<GraphicsContext> MakeContext() {
    auto made = GraphicsContext::CreateOffscreen(kWidth, kHeight);
    if (!made) contextError_ = made.Error();
    return made ? std::move(made.Value()) : nullptr;
  }

  std::filesystem::path folder_;
  std::string contextError_;
  std::unique_ptr<GraphicsContext> context_;

 protected:
  TestWorld world;
  RenderSystem* render = nullptr;
};

/// Channels within 0.06 of each other.
inline ::testing::AssertionResult Near(const Color& actual, const Color& expected, float tolerance = 0.06f) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
                                       << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

}  // namespace engine::testing
