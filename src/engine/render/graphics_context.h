#pragma once

#include "engine/base/math.h"
#include "engine/base/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct WindowOptions {
  std::string title = "Torvane";
  int width = 960;
  int height = 640;
  bool fullScreen = false;
  bool vsync = true;
  bool resizable = true;
  /// A PNG shown as the window's icon; empty or unreadable: the desktop's default (a warning says why).
  std::string iconFile;
};

/// An OpenGL ES 3.0 context and the framebuffer that drawing goes to: either a window's, or an off-screen one of a
/// given size for the driver and tests, which have no display. On a real GPU it draws into a 4x multisampled buffer
/// that is resolved before showing or reading; the software renderer draws single-sampled, where multisampling
/// would cost more than the whole scene.
///
/// One context at a time is supported, made current by its creation; another lives only for the length of a
/// `RunInPassingContext`.
class GraphicsContext {
 public:
  /// A window with a GLES 3 context. Fails with one line saying what to do when there is no display or no GLES 3.
  static Result<std::unique_ptr<GraphicsContext>> CreateWindow(const WindowOptions& options);
  /// A context without any display, drawing into a framebuffer of `width` x `height` pixels.
  static Result<std::unique_ptr<GraphicsContext>> CreateOffscreen(int width, int height);
  ~GraphicsContext();
  GraphicsContext(const GraphicsContext&) = delete;

  /// The drawable size in pixels.
  IVec2 Size() const;
  /// Off-screen: reallocates the framebuffer. Window: asks for a new window size.
  void Resize(int width, int height);
  /// Reads the window's drawable size again; the app calls it when the window reports a size change.
  /// Returns whether the size changed.
  bool RefreshSize();
  void SetFullScreen(bool fullScreen);
  void SetVsync(bool vsync);

  bool IsWindow() const;
  /// Mesa's llvmpipe or another renderer without a GPU.
  bool IsSoftware() const;
  /// Samples per pixel of the buffer drawn into: 4 on a GPU, 1 in software.
  int Samples() const;
  /// The window's id, to match window events to it; 0 off-screen.
  uint32_t WindowId() const;
  /// The renderer's name, as the driver reports it ("llvmpipe (LLVM 15...)").
  const std::string& RendererName() const;

  /// Runs `work` with a second context of the same kind current (sharing nothing with this one), then makes this
  /// one current again, lets the other go and hands the memory freed back to the system. For work whose memory
  /// should not stay: the software renderer's shader compiler keeps several MiB for as long as a context that
  /// compiled lives, so the render system compiles its programs in a passing context and takes them here as program
  /// binaries. Only GL objects of its own may be made or used in `work`; none outlives it. False, with `work` not
  /// run, when no second context can be made.
  bool RunInPassingContext(const std::function<void()>& work);

  /// Lets go of the depth buffer while nothing drawn needs one: only an off-screen target's own, single-sampled, can
  /// go (a window's belongs to the window). False when it stays.
  bool LetGoOfDepth();
  /// Gives the target its depth buffer again, cleared to the farthest, when it had let go of it. Leaves the bound
  /// framebuffer bound, and the depth mask on.
  void NeedDepth();
  bool HoldsDepth() const;

  /// Binds the framebuffer that drawing goes to, at its full size.
  void BindDrawTarget();
  /// Makes the finished frame readable and visible: resolves multisampling, and on a window swaps the buffers.
  void Resolve();
  void Swap();
  /// The frame's pixels as RGBA rows, top row first. Resolves first.
  void ReadPixels(int width, int height, uint8_t* rgbaTopDown);

 private:
  struct Impl;
  explicit GraphicsContext(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
