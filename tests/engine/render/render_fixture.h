/*
 * Sets up a rendering test: the constructor makes a temporary folder and an off-screen context,
 * then a world rooted in that folder with a RenderSystem drawing through that context. Tests fill
 * the scene with the Add helpers and put assets on disk with the Write helpers, before the world
 * loads them. Frame() then advances the world and hands back the pixels, which Near() compares
 * with expected colours. GoogleTest builds a new fixture for each test, so neither scene nor
 * folder is shared between tests.
 */
#pragma once

#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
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
    // Without a context there is nothing to draw with, so render stays null and SetUp() reports
    // the failure.
    if (!context_) return;
    // The world owns the system; render is a plain pointer that dies with the world.
    render = &world->AddSystem(std::make_unique<RenderSystem>(*world, *context_));
    world->SetRender(render);
  }
  ~RenderFixture() override {
    // The world goes first, while the context its render system refers to still exists and before
    // its content folder is deleted.
    world.world.reset();
    std::filesystem::remove_all(folder_);
  }

  // A constructor cannot use ASSERT_TRUE, so the error stored by MakeContext() surfaces here; a
  // fatal failure in SetUp() makes GoogleTest skip the test body.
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

  // Each call steps the world once more, so two calls give successive frames, not the same one
  // twice.
  Image Frame() {
    world.Step();
    return render->ReadPixels();
  }

  void WriteFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories((folder_ / path).parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the caller loads the file.
    std::ofstream(folder_ / path, std::ios::binary) << bytes;
  }
  /// The interface kit's atlas "sprites/kit.json", one pixel a unit: "shade" (16 x 16, half-black), "chip" (16 x
  /// 16, its colour at each column x from 0 given by `chip`) and "panel" (32 x 32, opaque blues, a border of 8).
  void WriteKitAtlas(Color (*chip)(int x)) {
    Image image(64, 32);
    for (int y = 0; y < 32; ++y) {
      for (int x = 0; x < 64; ++x) {
        Color color(0, 0, 0, 0);
        if (x < 16 && y < 16) color = Color(0, 0, 0, 0.5f);
        if (x >= 16 && x < 32 && y < 16) color = chip(x - 16);
        const int px = x - 32;
        // The outer two pixels of the panel stay transparent; inside, blue rises by column from
        // 0.44 at px 2 to 0.98 at px 29.
        if (px >= 2 && px < 30 && y >= 2 && y < 30) color = Color(0, 0, 0.4f + 0.02f * static_cast<float>(px), 1);
        image.SetPixel(x, y, color);
      }
    }
    WriteFile("sprites/kit.png", image.EncodePng());
    WriteFile("sprites/kit.json", std::string(R"({"image": "kit.png", "pixelsPerUnit": 1, "sprites": [
        {"name": "shade", "x": 0, "y": 0, "width": 16, "height": 16},
        {"name": "chip", "x": 16, "y": 0, "width": 16, "height": 16},
        {"name": "panel", "x": 32, "y": 0, "width": 32, "height": 32, "border": [8, 8, 8, 8]}]})"));
  }

  void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
  }
  const std::filesystem::path& Folder() const { return folder_; }
  GraphicsContext& Context() { return *context_; }

  /// Keeps a picture for a person to look at when TORVANE_SHOTS names a folder.
  static void Keep(const Image& image, const std::string& name) {
    if (const char* shots = std::getenv("TORVANE_SHOTS")) (void)image.WritePng(std::string(shots) + "/" + name);
  }

 private:
  static std::filesystem::path MakeFolder() {
    static int count = 0;
    // The process id separates test processes running at once, and the counter separates fixtures
    // within one: process 4210's second folder ends in "4210-1".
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
  // Declared before context_ because MakeContext() writes to it while context_ is being
  // initialised.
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
