// The bare loop: a frame of the run's view on the software renderer, about 25,000 vertex-lit triangles of cars with
// blob shadows over a textured road, at 960 x 640 and at 1920 x 1080. It is the yardstick of the frame budgets at
// each size: bench/budgets.py runs it beside the pages and popups and gives each of their frames as a multiple of
// it, so that the load of a shared machine weighs on both alike. A frame is timed as the driver times one: the
// world's step, then waiting until the renderer has finished drawing; `cpu_ms_a_frame` is the processor time a frame
// takes over all threads, as bench/pages_cpu.py counts it for the pages.
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/scene/node.h"
#include "support/test_world.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

namespace engine {
namespace {

constexpr int kCars = 50;

/// A blocky car of 42 boxes: about 500 triangles.
std::shared_ptr<Mesh> CarMesh(const Color& paint) {
  auto mesh = std::make_shared<Mesh>();
  const Color glass(0.25f, 0.35f, 0.5f), dark(0.12f, 0.12f, 0.14f), light(1, 0.95f, 0.7f);
  mesh->AddBox(Vec3(0, 0.55f, 0), Vec3(1.9f, 0.6f, 4.2f), paint);
  mesh->AddBox(Vec3(0, 1.1f, -0.2f), Vec3(1.6f, 0.5f, 2.2f), glass);
  mesh->AddBox(Vec3(0, 1.38f, -0.2f), Vec3(1.5f, 0.08f, 2.0f), paint);
  for (int side : {-1, 1}) {
    for (float z : {-1.35f, 1.35f}) {
      for (int ring = 0; ring < 4; ++ring) {
        mesh->AddBox(Vec3(side * 0.9f, 0.38f, z), Vec3(0.28f, 0.72f - ring * 0.12f, 0.42f + ring * 0.1f), dark);
      }
    }
    mesh->AddBox(Vec3(side * 0.65f, 0.7f, 2.1f), Vec3(0.35f, 0.15f, 0.05f), light);
    mesh->AddBox(Vec3(side * 0.65f, 0.7f, -2.1f), Vec3(0.35f, 0.15f, 0.05f), Color(0.9f, 0.1f, 0.1f));
  }
  while (mesh->TriangleCount() < 500) {
    const float t = static_cast<float>(mesh->TriangleCount() % 60) / 60.0f;
    mesh->AddBox(Vec3(-0.8f + 1.6f * t, 0.2f, 2.1f), Vec3(0.08f, 0.12f, 0.1f), dark);
  }
  return mesh;
}

std::shared_ptr<Texture> RoadTexture() {
  Image image(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const bool marking = (x >= 30 && x < 34 && (y / 16) % 2 == 0) || x < 2 || x >= 62;
      const float grain = 0.02f * static_cast<float>((x * 7 + y * 13) % 5);
      image.SetPixel(x, y, marking ? Color(0.95f, 0.95f, 0.9f) : Color(0.36f + grain, 0.37f + grain, 0.4f + grain));
    }
  }
  return std::make_shared<Texture>(std::move(image));
}

struct Scene {
  std::unique_ptr<GraphicsContext> context;
  testing::TestWorld world;
  RenderSystem* render = nullptr;

  explicit Scene(std::unique_ptr<GraphicsContext> made) : context(std::move(made)) {
    render = &world->AddSystem(std::make_unique<RenderSystem>(*world, *context));
    world->SetRender(render);
    Node* eye = world->CreateNode("Camera");
    eye->SetPosition(Vec3(0, 8.5f, -6.7f));
    eye->SetEulerAngles(Vec3(30, 0, 0));
    Camera* camera = eye->Add<Camera>();
    camera->fieldOfView = 55;
    camera->farClip = 200;
    camera->background = Color(0.72f, 0.82f, 0.92f);
    world->CreateNode("Sun")->SetEulerAngles(Vec3(50, 30, 0));
    world->Find("Sun")->Add<Light>();
    world->CreateNode("Air")->Add<RenderSettings>();

    auto road = std::make_shared<Material>();
    road->texture = RoadTexture();
    road->textureScale = Vec2(5, 60);
    auto ground = std::make_shared<Mesh>();
    ground->AddPlane(Vec3(0, 0, 90), Vec2(17.5f, 200), Color(1, 1, 1), Vec2(1, 1));
    ground->AddPlane(Vec3(-30, -0.01f, 90), Vec2(42.5f, 200), Color(0.45f, 0.7f, 0.3f), Vec2(0, 0));
    ground->AddPlane(Vec3(30, -0.01f, 90), Vec2(42.5f, 200), Color(0.45f, 0.7f, 0.3f), Vec2(0, 0));
    Node* groundNode = world->CreateNode("Road");
    auto* groundRenderer = groundNode->Add<MeshRenderer>();
    groundRenderer->mesh = ground;
    groundRenderer->materials = {road};

    auto paint = std::make_shared<Material>();
    const Color paints[] = {
        {0.9f, 0.2f, 0.15f}, {0.15f, 0.45f, 0.9f}, {1, 0.8f, 0.1f}, {0.2f, 0.75f, 0.35f}, {0.95f, 0.95f, 0.95f}};
    std::shared_ptr<Mesh> cars[5];
    for (int i = 0; i < 5; ++i) cars[i] = CarMesh(paints[i]);
    const float lanes[] = {-6.475f, -3.2375f, 0, 3.2375f, 6.475f};
    for (int i = 0; i < kCars; ++i) {
      Node* car = world->CreateNode("Car");
      car->SetPosition(Vec3(lanes[i % 5], 0, 2 + static_cast<float>(i / 5) * 7.5f + (i % 3) * 1.5f));
      auto* renderer = car->Add<MeshRenderer>();
      renderer->mesh = cars[(i * 3) % 5];
      renderer->materials = {paint};
      renderer->castShadow = true;
    }
  }
};

double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void BM_RenderFrame(benchmark::State& state) {
  auto context = GraphicsContext::CreateOffscreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!context) {
    state.SkipWithError(context.Error().c_str());
    return;
  }
  Scene scene(std::move(context.Value()));
  scene.world.Step(3);
  const double cpuBefore = ProcessCpuMs();
  for (auto _ : state) {
    scene.world.Step();
    glFinish();
  }
  // Over all threads, the renderer's with the rest: it moves far less with the machine's load than the frame does.
  state.counters["cpu_ms_a_frame"] = (ProcessCpuMs() - cpuBefore) / static_cast<double>(state.iterations());
  state.counters["triangles"] = scene.render->LastFrame().triangles;
  state.counters["drawCalls"] = scene.render->LastFrame().drawCalls;
  if (const char* shot = std::getenv("TORVANE_BENCH_SHOT")) (void)scene.render->ReadPixels().WritePng(shot);
}
BENCHMARK(BM_RenderFrame)
    ->ArgNames({"width", "height"})
    ->Args({960, 640})
    ->Args({1920, 1080})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()  // the renderer's threads do the work: two seconds of the clock, not of this thread
    ->MinTime(2.0);

}  // namespace
}  // namespace engine
