#pragma once

// The showcase world: the scene of tests/data/showcase over the baked content, with every system of the game, on a
// stepped clock. Shared by the showcase tests and benchmarks.
//
// Content: the scene's own files (scene, prefabs, materials, clips) stay under tests/data/showcase and never ship;
// the models, sprites, fonts and sounds it uses are the baked ones. The world reads one folder made for the process
// under the temporary folder, holding links to the top-level folders of both and a road texture drawn in code.

#include "engine/animation/animation_system.h"
#include "engine/animation/tween_system.h"
#include "engine/audio/audio_system.h"
#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/base/result.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics_world.h"
#include "engine/render/graphics_context.h"
#include "engine/render/image.h"
#include "engine/render/render_system.h"
#include "engine/scene/world.h"
#include "showcase/showcase_parts.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace showcase {

namespace detail {

namespace fs = std::filesystem;

/// The nearest folder at or above `start` that holds `marker`, or empty.
inline fs::path FindAbove(fs::path start, const fs::path& marker) {
  std::error_code error;
  for (fs::path folder = start; !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder / marker, error)) return folder;
    if (folder == folder.parent_path()) break;
  }
  return {};
}

/// The running program's folder: the benchmarks run without the test environment and look from there.
inline fs::path ProgramFolder() {
  std::error_code error;
  return fs::read_symlink("/proc/self/exe", error).parent_path();
}

/// The baked content: TORVANE_CONTENT, or the content folder of the build the program belongs to.
inline fs::path BakedContent() {
  if (const char* folder = std::getenv("TORVANE_CONTENT")) return folder;
  const fs::path build = FindAbove(ProgramFolder(), "content/models");
  return build.empty() ? fs::path() : build / "content";
}

/// The scene's own files: TORVANE_SOURCE/tests/data/showcase, or found above the program or the working folder.
inline fs::path SceneFiles() {
  const fs::path own = "tests/data/showcase";
  if (const char* source = std::getenv("TORVANE_SOURCE")) return fs::path(source) / own;
  fs::path root = FindAbove(ProgramFolder(), own);
  if (root.empty()) root = FindAbove(fs::current_path(), own);
  return root.empty() ? fs::path() : root / own;
}

/// Fine asphalt grain, near white so that it darkens the road's vertex colours only a little, with a few darker
/// speckles. The same pixels every time.
inline Image AsphaltGrain() {
  constexpr int kSize = 128;
  Image image(kSize, kSize);
  uint32_t state = 0x2545f491u;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      state ^= state << 13, state ^= state >> 17, state ^= state << 5;
      const float noise = static_cast<float>(state & 0xffff) / 65535.0f;
      const float speckle = (state >> 16) % 23 == 0 ? 0.78f : 1.0f;
      const float value = (0.86f + 0.14f * noise) * speckle;
      image.SetPixel(x, y, Color(value, value, value * 1.01f, 1));
    }
  }
  return image;
}

/// Links every file of `from` into `to`, making real folders where both trees have one, so that two content trees
/// can share folder names (prefabs/, materials/...). Returns why it failed, or "".
inline std::string LinkTree(const fs::path& from, const fs::path& to) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(from, error)) {
    const fs::path target = to / entry.path().filename();
    if (entry.is_directory()) {
      if (fs::is_symlink(target)) {
        // Already linked from the other tree: turn the link into a folder of links.
        const fs::path linked = fs::read_symlink(target);
        fs::remove(target, error);
        fs::create_directories(target, error);
        if (std::string why = LinkTree(linked, target); !why.empty()) return why;
      } else if (!fs::exists(target)) {
        fs::create_directory_symlink(fs::absolute(entry.path()), target, error);
        continue;
      }
      if (std::string why = LinkTree(entry.path(), target); !why.empty()) return why;
      continue;
    }
    fs::create_symlink(fs::absolute(entry.path()), target, error);
    if (error) return "cannot link " + entry.path().string() + ": " + error.message();
  }
  return {};
}

inline Result<std::string> MakeContentFolder() {
  const fs::path baked = BakedContent(), own = SceneFiles();
  if (baked.empty() || !fs::exists(baked / "models")) {
    return Result<std::string>::Failure("no baked content: build first, or set TORVANE_CONTENT");
  }
  if (own.empty()) return Result<std::string>::Failure("tests/data/showcase not found: set TORVANE_SOURCE");
  const fs::path folder = fs::temp_directory_path() / ("torvane-showcase-" + std::to_string(::getpid()));
  std::error_code error;
  fs::remove_all(folder, error);
  fs::create_directories(folder / "textures", error);
  for (const fs::path& from : {baked, own}) {
    if (std::string why = LinkTree(from, folder); !why.empty()) return Result<std::string>::Failure(why);
  }
  if (Status written = AsphaltGrain().WritePng((folder / "textures/asphalt.png").string()); !written) {
    return Result<std::string>::Failure(written.Error());
  }
  return folder.string();
}

}  // namespace detail

/// The content folder of the showcase, made once per process and removed at its exit.
inline const Result<std::string>& ShowcaseContent() {
  static const Result<std::string> folder = [] {
    auto made = detail::MakeContentFolder();
    if (made) {
      static const std::string made_ = made.Value();
      std::atexit([] {
        std::error_code error;
        std::filesystem::remove_all(made_, error);
      });
    }
    return made;
  }();
  return folder;
}

struct ShowcaseOptions {
  uint64_t seed = 1;
  /// Draw into an off-screen target of this size; a world without drawing has no render system at all.
  bool draw = true;
  int width = 960;
  int height = 640;
};

/// The showcase scene loaded in a world with physics, drawing (when asked), sound without a device, animation,
/// tweens and input, stepped at 60 frames a second.
class ShowcaseWorld {
 public:
  static constexpr double kFrame = 1.0 / 60;

  explicit ShowcaseWorld(const ShowcaseOptions& options = {}) {
    RegisterShowcaseParts();
    const auto& content = ShowcaseContent();
    if (!content) {
      error_ = content.Error();
      return;
    }
    if (options.draw) {
      auto made = GraphicsContext::CreateOffscreen(options.width, options.height);
      if (!made) {
        error_ = made.Error();
        return;
      }
      context_ = std::move(made.Value());
    }
    world_ = std::make_unique<World>(WorldOptions{
        .contentFolder = content.Value(), .seed = options.seed, .frameClock = clock_, .wallClock = wallClock_});
    World& world = *world_;
    world.SetPhysics(&world.AddSystem(std::make_unique<PhysicsWorld>(world)));
    world.SetInput(&world.AddSystem(std::make_unique<InputSystem>()));
    world.SetAnimation(&world.AddSystem(std::make_unique<AnimationSystem>()));
    world.SetTweens(&world.AddSystem(std::make_unique<TweenSystem>()));
    AudioSystem::Install(world, {.output = AudioOutput::None});
    if (context_) {
      render_ = &world.AddSystem(std::make_unique<RenderSystem>(world, *context_));
      world.SetRender(render_);
    }
    if (Status loaded = world.LoadSceneNow("showcase"); !loaded) error_ = loaded.Error();
  }
  ~ShowcaseWorld() {
    world_.reset();
    context_.reset();
  }
  ShowcaseWorld(const ShowcaseWorld&) = delete;

  /// Empty when the world is ready; else why not.
  const std::string& Error() const { return error_; }
  World& Get() { return *world_; }
  World* operator->() { return world_.get(); }
  RenderSystem* Render() { return render_; }
  InputSystem& Input() { return *world_->Input(); }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      clock_->Advance(kFrame);
      world_->Frame();
    }
  }
  /// The last frame drawn.
  Image Shot() { return render_ ? render_->ReadPixels() : Image(); }

 private:
  std::string error_;
  std::shared_ptr<ManualFrameClock> clock_ = std::make_shared<ManualFrameClock>();
  std::shared_ptr<ManualWallClock> wallClock_ = std::make_shared<ManualWallClock>();
  std::unique_ptr<GraphicsContext> context_;
  std::unique_ptr<World> world_;
  RenderSystem* render_ = nullptr;
};

}  // namespace showcase
