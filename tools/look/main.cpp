// torvane-look: renders one baked model (.glb) or prefab (.xml) with the engine's own drawing and lighting,
// off-screen and framed to fit, so that its author can look at it.
//
//   torvane-look models/test/traffic_hatch.glb hatch.png --from three-quarter --size 800x600

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/graphics_context.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_loader.h"
#include "engine/render/render_system.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace engine;

struct View {
  Vec3 direction;  // from the subject toward the camera
  float fieldOfView;
};

// run: behind and above, as the chase camera sees a car; side: from its right; three-quarter: its front left corner.
const std::map<std::string, View> kViews = {
    {"run", {glm::normalize(Vec3(0, 0.62f, -1)), 55}},
    {"side", {glm::normalize(Vec3(1, 0.12f, 0)), 30}},
    {"three-quarter", {glm::normalize(Vec3(-0.8f, 0.45f, 1)), 30}},
};

/// The baked content beside the program (build/<preset>/content).
fs::path DefaultContent() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path() / "content";
}

/// `path` as the content folder names it, or empty when it lies outside.
std::string InContent(const fs::path& path, const fs::path& content) {
  std::error_code error;
  if (!fs::exists(path, error)) return path.generic_string();  // already a content path
  const fs::path relative = fs::relative(fs::weakly_canonical(path), fs::weakly_canonical(content), error);
  if (error || relative.empty() || *relative.begin() == "..") return {};
  return relative.generic_string();
}

bool Fail(const std::string& message) {
  std::fprintf(stderr, "torvane-look: %s\n", message.c_str());
  return false;
}

/// The subject under `root`: a model with lit white materials (its colour is in its vertices), or a prefab.
bool AddSubject(World& world, Node& root, const std::string& subject, const fs::path& content) {
  const std::string path = InContent(subject, content);
  if (subject.ends_with(".glb")) {
    std::shared_ptr<Mesh> mesh;
    if (!path.empty()) {
      mesh = world.Assets().Load<Mesh>(path);
    } else {
      std::ifstream file(subject, std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      auto read = ReadGlb(bytes, subject);
      if (!read) return Fail(read.Error());
      mesh = read.Value();
    }
    if (!mesh) return Fail(fmt::format("cannot read the model {}", subject));
    auto* renderer = world.CreateNode("Model", &root)->Add<MeshRenderer>();
    renderer->mesh = mesh;
    renderer->castShadow = true;
    auto paint = std::make_shared<Material>();
    renderer->materials.assign(std::max(1, mesh->SubMeshCount()), paint);
    return true;
  }
  if (subject.ends_with(".xml")) {
    if (path.empty()) return Fail(fmt::format("{} lies outside the content folder (see --content)", subject));
    if (!world.Instantiate(path, &root)) return Fail(fmt::format("cannot make the prefab {}", path));
    return true;
  }
  return Fail(fmt::format("{} is neither a model (.glb) nor a prefab (.xml)", subject));
}

/// Everything drawn under `root`, in world space.
Bounds SubjectBounds(World& world) {
  std::vector<Renderer*> renderers;
  world.FindAll(renderers);
  Bounds bounds = Bounds::None();
  for (Renderer* renderer : renderers) {
    if (!renderer->IsActiveAndEnabled()) continue;
    const Bounds box = renderer->WorldBounds();
    if (box.Empty()) continue;
    bounds.Encapsulate(box.min);
    bounds.Encapsulate(box.max);
  }
  return bounds;
}

bool Look(const std::string& subject, const std::string& out, int width, int height, const View& view,
          const fs::path& content) {
  auto context = GraphicsContext::CreateOffscreen(width, height);
  if (!context) return Fail(context.Error());
  World world(WorldOptions{.contentFolder = content.string()});
  auto& render = world.AddSystem(std::make_unique<RenderSystem>(world, *context.Value()));
  world.SetRender(&render);

  // The run's light: a warm sun from behind the left shoulder, sky and ground fill, no fog.
  Node* sun = world.CreateNode("Sun");
  sun->SetRotation(FromEuler(Vec3(48, -32, 0)));
  Light* light = sun->Add<Light>();
  light->color = Color(1.0f, 0.94f, 0.85f);
  light->intensity = 1.05f;
  auto* air = world.CreateNode("Air")->Add<RenderSettings>();
  air->ambientSky = Color(0.62f, 0.70f, 0.84f);
  air->ambientGround = Color(0.42f, 0.37f, 0.32f);
  air->fog = false;

  Node* root = world.CreateNode("Subject");
  if (!AddSubject(world, *root, subject, content)) return false;
  world.Frame();  // creation steps, and poses current
  const Bounds bounds = SubjectBounds(world);
  if (bounds.Empty()) return Fail(fmt::format("{} draws nothing", subject));

  // Far enough that the bounding sphere fits the narrower of the two fields of view, with a little margin.
  const Vec3 centre = bounds.Center();
  const float radius = std::max(0.05f, glm::length(bounds.Size()) * 0.5f);
  const float vertical = glm::radians(view.fieldOfView) * 0.5f;
  const float horizontal = std::atan(std::tan(vertical) * static_cast<float>(width) / static_cast<float>(height));
  const float distance = radius * 1.08f / std::sin(std::min(vertical, horizontal));
  Node* eye = world.CreateNode("Camera");
  eye->SetPosition(centre + view.direction * distance);
  eye->SetRotation(LookRotation(-view.direction));
  Camera* camera = eye->Add<Camera>();
  camera->fieldOfView = view.fieldOfView;
  camera->nearClip = std::max(0.01f, distance - radius * 2);
  camera->farClip = distance + radius * 2;
  camera->background = Color(0.75f, 0.85f, 0.93f, 1);
  world.Frame();
  if (Status written = render.ReadPixels().WritePng(out); !written) return Fail(written.Error());
  std::printf("%s: %dx%d, %d triangles\n", out.c_str(), width, height, render.LastFrame().triangles);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App parser("torvane-look: draws a baked model or a prefab with the engine, framed to fit, to a PNG.");
  std::string subject, out, size = "960x640", from = "three-quarter";
  std::string content = DefaultContent().string();
  parser.add_option("MODEL_OR_PREFAB", subject, "A .glb or a prefab .xml, as a file or a content path")->required();
  parser.add_option("OUT", out, "The PNG to write")->required();
  parser.add_option("--size", size, "Picture size")->type_name("WxH")->capture_default_str();
  parser.add_option("--from", from, "Where the camera stands")
      ->check(CLI::IsMember({"run", "side", "three-quarter"}))
      ->capture_default_str();
  parser.add_option("--content", content, "Folder of the baked content")->capture_default_str();
  CLI11_PARSE(parser, argc, argv);

  int width = 0, height = 0;
  if (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 || width < 16 || height < 16 || width > 8192 ||
      height > 8192) {
    std::fprintf(stderr, "torvane-look: --size is WxH, for instance 960x640\n");
    return 2;
  }
  Log::SetConsoleLevel(LogLevel::Warning);
  return Look(subject, out, width, height, kViews.at(from), content) ? 0 : 1;
}
