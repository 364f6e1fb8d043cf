/*
 * Makes an OpenGL ES 3.0 context, on an SDL window or off-screen through EGL, and keeps the
 * framebuffers its frames are drawn into. Both factories fill an Impl and finish with Start, which
 * needs the context current: it reads the renderer's name, picks the sample count from it and
 * makes the targets. A frame then runs from BindDrawTarget through the drawing to Resolve, and on
 * to Swap or ReadPixels. The counters in the gl namespace are shared by the whole process and move
 * as contexts begin and end. An off-screen, single-sampled target can also drop its depth buffer
 * and get it back on demand.
 */
#include "engine/render/graphics_context.h"

#include "engine/base/log.h"
#include "engine/render/gl.h"
#include "engine/render/image.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL2/SDL.h>
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace gl {
namespace {
// Zero until the first context begins. Beginning and ending both add one, so the first context
// runs at 1, its end makes 2 and the next runs at 3.
uint32_t generation = 0;
bool current = false;
size_t deleted = 0;
}  // namespace
uint32_t Generation() { return generation; }
bool HasContext() { return current; }
void BeginContext() {
  ++generation;
  current = true;
}
void EndContext() {
  // Moving on here too makes objects of the ended context stale at once, not only when another
  // begins.
  ++generation;
  current = false;
  // Storage still waiting to be handed back went with the context.
  deleted = 0;
}
void CountDeleted(size_t bytes) { deleted += bytes; }
size_t DeletedNotHandedBack() { return deleted; }
void HandedBack() { deleted = 0; }
}  // namespace gl

namespace {

constexpr int kGpuSamples = 4;

// A case-sensitive search for part of the name. A renderer that matches none of these, \"unknown\"
// included, counts as a GPU and gets multisampling.
bool LooksLikeSoftware(const std::string& renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "SwiftShader", "Software"}) {
    if (renderer.find(name) != std::string::npos) return true;
  }
  return false;
}

/// A framebuffer with a colour and a depth renderbuffer.
struct Target {
  GLuint framebuffer = 0, color = 0, depth = 0;
  // The bytes of each of its buffers.
  size_t bytes = 0;

  // Attaches to whichever framebuffer is bound, so the caller binds this target's own first;
  // FreeDepth needs the same.
  void MakeDepth(int width, int height, int samples) {
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  void FreeDepth() {
    if (!depth) return;
    // `bytes` is left as it is, since the colour buffer still has that size and a depth buffer
    // made later will have it again.
    gl::CountDeleted(bytes);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    glDeleteRenderbuffers(1, &depth);
    depth = 0;
  }

  // Overwrites the names it holds without deleting them, so Free must come first. It leaves the
  // new framebuffer bound, and after a failure the objects stay for Free to release.
  bool Make(int width, int height, int samples, bool withDepth) {
    // Both formats are counted at 4 bytes a sample: 1280x720 with 4 samples is 14,745,600 bytes
    // for each buffer. A sample count of 0 asks GL for plain storage, which still holds one sample
    // a pixel.
    bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4 * static_cast<size_t>(std::max(1, samples));
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    if (withDepth) MakeDepth(width, height, samples);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // Needs the owning context current. The reset at the end clears the names, so a second call does
  // nothing.
  void Free() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (color) gl::CountDeleted(bytes), glDeleteRenderbuffers(1, &color);
    if (depth) gl::CountDeleted(bytes), glDeleteRenderbuffers(1, &depth);
    *this = {};
  }
};

// The GPU copies of pictures and the pictures being decoded are large blocks that come and go as pages open and
// close. From this size on they are mapped apart and so go back to the system when freed: left to itself, the
// allocator raises this bound after each such free, and the blocks after it then stay in its heap for good.
constexpr int kMappedBlockBytes = 256 * 1024;

void MapLargeBlocksApart() {
  // The static runs mallopt once in the process, however many contexts are made.
  static const bool set = mallopt(M_MMAP_THRESHOLD, kMappedBlockBytes) != 0;
  if (!set) Log::Warning("the allocator keeps its own bound for mapping large blocks apart");
}

}  // namespace

namespace {

// The icon is optional: any failure is logged and the window goes on without it.
void SetWindowIcon(SDL_Window* window, const std::string& file) {
  std::ifstream stream(file, std::ios::binary);
  // A file that cannot be opened reads as no bytes, which the next step turns into an error.
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  auto image =
      bytes.empty() ? Result<Image>::Failure(file + ": cannot read the window's icon") : Image::DecodePng(bytes, file);
  if (!image) {
    Log::Warning("{}", image.Error());
    return;
  }
  Image& pixels = image.Value();
  // The surface borrows the image's pixels instead of copying them, so `image` has to outlive it.
  // SDL takes its own copy for the window, so both may go when this returns.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.rgba.data(), pixels.width, pixels.height, 32,
                                                            pixels.width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Warning("{}: cannot make the window's icon ({})", file, SDL_GetError());
    return;
  }
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}

}  // namespace

// A null `window` is what marks an off-screen context. Only one of the two groups of handles is
// ever filled, and the destructor goes by which are set.
struct GraphicsContext::Impl {
  // Window.
  SDL_Window* window = nullptr;
  SDL_GLContext sdlContext = nullptr;
  // Set only if this object started SDL's video, so that it does not shut down video that
  // something else started.
  bool ownsSdlVideo = false;
  // Off-screen.
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLContext eglContext = EGL_NO_CONTEXT;
  // The config the context was made with, kept so that RunInPassingContext can ask for the same
  // one.
  EGLConfig eglConfig = EGL_NO_CONFIG_KHR;

  std::string renderer;
  bool software = true;
  int samples = 1;
  IVec2 size{0, 0};
  Target draw;     // multisampled on a GPU, or the off-screen buffer itself
  Target resolve;  // single-sampled copy of a multisampled off-screen buffer

  bool Offscreen() const { return window == nullptr; }

  // A single-sampled window gets no target: draw.framebuffer stays 0, which is the window's own
  // framebuffer. A multisampled window gets `draw` alone and resolves into the window. Off-screen,
  // `draw` is always made, and `resolve` joins it when multisampled.
  Status MakeTargets() {
    // The old buffers go before the new ones are made, so the two sets are never held together;
    // their contents are lost.
    draw.Free();
    resolve.Free();
    if (samples > 1) {
      if (!draw.Make(size.x, size.y, samples, true))
        return Status::Failure("the multisampled framebuffer is incomplete");
      if (Offscreen() && !resolve.Make(size.x, size.y, 0, false)) {
        return Status::Failure("the resolve framebuffer is incomplete");
      }
    } else if (Offscreen()) {
      if (!draw.Make(size.x, size.y, 0, true)) return Status::Failure("the off-screen framebuffer is incomplete");
    }
    // Making `resolve` left it bound, so the drawing target is bound again.
    glBindFramebuffer(GL_FRAMEBUFFER, draw.framebuffer);
    return {};
  }

  /// The framebuffer that holds the finished, single-sampled frame.
  GLuint ReadBuffer() const {
    if (samples > 1) return Offscreen() ? resolve.framebuffer : 0;
    return draw.framebuffer;
  }

  Status Start() {
    // Comes before the targets are made, so that the destructor finds a context and frees them
    // even if MakeTargets fails halfway.
    gl::BeginContext();
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    renderer = name ? name : "unknown";
    software = LooksLikeSoftware(renderer);
    samples = software ? 1 : kGpuSamples;
    return MakeTargets();
  }

  // GL deletes through the current context, so the targets go first. Then each thing goes before
  // what it was made from: context, window, video subsystem.
  ~Impl() {
    if (gl::HasContext()) {
      draw.Free();
      resolve.Free();
      gl::EndContext();
    }
    if (sdlContext) SDL_GL_DeleteContext(sdlContext);
    if (window) SDL_DestroyWindow(window);
    if (ownsSdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eglContext != EGL_NO_CONTEXT) {
      // EGL puts off destroying a context for as long as it is current, so it is released first.
      eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
      eglDestroyContext(display, eglContext);
    }
    if (display != EGL_NO_DISPLAY) eglTerminate(display);
  }
};

GraphicsContext::GraphicsContext(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
GraphicsContext::~GraphicsContext() = default;

Result<std::unique_ptr<GraphicsContext>> GraphicsContext::CreateWindow(const WindowOptions& options) {
  using R = Result<std::unique_ptr<GraphicsContext>>;
  MapLargeBlocksApart();
  auto impl = std::make_unique<Impl>();
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      return R::Failure(
          fmt::format("no display ({}): run on a desktop, set DISPLAY, or use the off-screen driver", SDL_GetError()));
    }
    impl->ownsSdlVideo = true;
  }
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before either.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Used when drawing goes straight into the window; a multisampled target brings its own depth
  // buffer.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
  // From here on, a failure only returns: dropping `impl` undoes the steps already taken.
  if (!impl->window) {
    return R::Failure(fmt::format("cannot open a window ({}): run on a desktop with a display", SDL_GetError()));
  }
  if (!options.iconFile.empty()) SetWindowIcon(impl->window, options.iconFile);
  impl->sdlContext = SDL_GL_CreateContext(impl->window);
  if (!impl->sdlContext) {
    return R::Failure(
        fmt::format("no OpenGL ES 3.0 ({}): install Mesa (libgles2, libegl-mesa0) or a GPU driver", SDL_GetError()));
  }
  // The swap interval belongs to the current context, so one must exist by now.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // On a high-density display the drawable has more pixels than the size asked for, and the
  // targets must match the drawable.
  SDL_GL_GetDrawableSize(impl->window, &impl->size.x, &impl->size.y);
  if (Status started = impl->Start(); !started) return R::Failure("cannot draw: " + started.Error());
  return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

Result<std::unique_ptr<GraphicsContext>> GraphicsContext::CreateOffscreen(int width, int height) {
  using R = Result<std::unique_ptr<GraphicsContext>>;
  MapLargeBlocksApart();
  if (width <= 0 || height <= 0) return R::Failure(fmt::format("off-screen size {}x{} is empty", width, height));
  auto impl = std::make_unique<Impl>();
  impl->size = {width, height};
  // An extension's function has to be looked up at run time. The surfaceless platform needs no
  // display server; without it the default display is tried.
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay) {
    impl->display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  }
  if (impl->display == EGL_NO_DISPLAY) impl->display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
  if (impl->display == EGL_NO_DISPLAY || !eglInitialize(impl->display, nullptr, nullptr)) {
    // Cleared so that the destructor does not terminate a display that was never initialised.
    impl->display = EGL_NO_DISPLAY;
    return R::Failure("no EGL display for off-screen drawing: install Mesa's EGL (libegl-mesa0, libgl1-mesa-dri)");
  }
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  // Tried first without a config, as nothing here draws to an EGL surface. A driver that refuses
  // gets a second try with a config that can render ES 3.
  impl->eglContext = eglCreateContext(impl->display, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (impl->eglContext == EGL_NO_CONTEXT) {
    const EGLint configAttributes[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    if (eglChooseConfig(impl->display, configAttributes, &config, 1, &count) && count > 0) {
      impl->eglContext = eglCreateContext(impl->display, config, EGL_NO_CONTEXT, contextAttributes);
      impl->eglConfig = config;
    }
  }
  if (impl->eglContext == EGL_NO_CONTEXT ||
      !eglMakeCurrent(impl->display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl->eglContext)) {
    return R::Failure("no OpenGL ES 3.0 context off-screen: install Mesa (libgles2, libegl-mesa0, libgl1-mesa-dri)");
  }
  if (Status started = impl->Start(); !started) return R::Failure("cannot draw off-screen: " + started.Error());
  return std::unique_ptr<GraphicsContext>(new GraphicsContext(std::move(impl)));
}

IVec2 GraphicsContext::Size() const { return impl_->size; }

// A window is resized in SDL's units, so RefreshSize then asks how many pixels that gave.
// Off-screen, the targets are remade even at an unchanged size, and the picture in them is lost.
void GraphicsContext::Resize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  if (impl_->window) {
    SDL_SetWindowSize(impl_->window, width, height);
    RefreshSize();
    return;
  }
  impl_->size = {width, height};
  if (Status made = impl_->MakeTargets(); !made) Log::Error("resizing the off-screen buffer: {}", made.Error());
}

bool GraphicsContext::RefreshSize() {
  if (!impl_->window) return false;
  IVec2 size;
  SDL_GL_GetDrawableSize(impl_->window, &size.x, &size.y);
  // An empty drawable keeps the old targets, since a framebuffer needs a size above zero.
  if (size == impl_->size || size.x <= 0 || size.y <= 0) return false;
  impl_->size = size;
  if (Status made = impl_->MakeTargets(); !made) Log::Error("resizing the window's buffer: {}", made.Error());
  return true;
}

void GraphicsContext::SetFullScreen(bool fullScreen) {
  if (!impl_->window) return;
  SDL_SetWindowFullscreen(impl_->window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  RefreshSize();
}

void GraphicsContext::SetVsync(bool vsync) {
  if (impl_->window) SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

bool GraphicsContext::LetGoOfDepth() {
  Impl& impl = *impl_;
  // A window's depth buffer is the window's, and a multisampled one is drawn into on a GPU, which is not short of it.
  if (!impl.Offscreen() || impl.samples > 1 || !impl.draw.depth) return false;
  // FreeDepth detaches from the bound framebuffer. The drawing target stays bound afterwards.
  glBindFramebuffer(GL_FRAMEBUFFER, impl.draw.framebuffer);
  impl.draw.FreeDepth();
  return true;
}

bool GraphicsContext::HoldsDepth() const { return !impl_->Offscreen() || impl_->samples > 1 || impl_->draw.depth; }

// Costs only a test when depth is already there. Otherwise it makes the buffer anew, so depths
// from before LetGoOfDepth do not come back.
void GraphicsContext::NeedDepth() {
  Impl& impl = *impl_;
  if (HoldsDepth()) return;
  // The caller may be drawing into another framebuffer, so its binding is noted here and restored
  // at the end.
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  glBindFramebuffer(GL_FRAMEBUFFER, impl.draw.framebuffer);
  impl.draw.MakeDepth(impl.size.x, impl.size.y, 0);
  // New storage has undefined contents and must be cleared whole. A scissor would limit the clear
  // and a closed depth mask would stop it. The scissor test is put back afterwards; the depth mask
  // stays on.
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  if (scissor) glEnable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
}

// Runs `work` at once, on this thread, with a second context current, and puts the first one back.
// False means `work` never ran. The gl generation does not move meanwhile, so it cannot tell the
// two contexts' objects apart: what `work` makes in GL must also be finished with there.
bool GraphicsContext::RunInPassingContext(const std::function<void()>& work) {
  Impl& impl = *impl_;
  if (impl.window) {
    // A new context of the window's is made current as it is made.
    SDL_GLContext passing = SDL_GL_CreateContext(impl.window);
    if (!passing) {
      SDL_GL_MakeCurrent(impl.window, impl.sdlContext);
      return false;
    }
    work();
    SDL_GL_MakeCurrent(impl.window, impl.sdlContext);
    SDL_GL_DeleteContext(passing);
  } else {
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
    EGLContext passing = eglCreateContext(impl.display, impl.eglConfig, EGL_NO_CONTEXT, attributes);
    if (passing == EGL_NO_CONTEXT) return false;
    if (!eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, passing)) {
      eglDestroyContext(impl.display, passing);
      return false;
    }
    work();
    // The main context is made current first, so that the passing one is no longer in use and is
    // destroyed at once.
    eglMakeCurrent(impl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, impl.eglContext);
    eglDestroyContext(impl.display, passing);
  }
  // What the other context freed lies in the allocator's heap among blocks still in use; the whole pages of it go
  // back to the system now rather than wait for reuse.
  malloc_trim(0);
  return true;
}

bool GraphicsContext::IsWindow() const { return impl_->window != nullptr; }
bool GraphicsContext::IsSoftware() const { return impl_->software; }
int GraphicsContext::Samples() const { return impl_->samples; }
// SDL numbers its windows from 1, so 0 can stand for no window.
uint32_t GraphicsContext::WindowId() const { return impl_->window ? SDL_GetWindowID(impl_->window) : 0; }
const std::string& GraphicsContext::RendererName() const { return impl_->renderer; }

void GraphicsContext::BindDrawTarget() {
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->draw.framebuffer);
  glViewport(0, 0, impl_->size.x, impl_->size.y);
}

// Copies colour only, and leaves the drawing target bound. With one sample there is nothing to do,
// as the drawing target already holds the finished frame.
void GraphicsContext::Resolve() {
  if (impl_->samples <= 1) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->draw.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, impl_->ReadBuffer());
  // GL resolves samples only between rectangles of equal size, so the frame cannot be scaled in
  // this step.
  glBlitFramebuffer(0, 0, impl_->size.x, impl_->size.y, 0, 0, impl_->size.x, impl_->size.y, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->draw.framebuffer);
}

// Does not resolve by itself: with a multisampled target, Resolve must come first or the window
// does not get the new frame.
void GraphicsContext::Swap() {
  if (impl_->window) SDL_GL_SwapWindow(impl_->window);
}

// `rgbaTopDown` must have room for width * height * 4 bytes. Multisampled buffers cannot be read
// directly, hence the resolve first.
void GraphicsContext::ReadPixels(int width, int height, uint8_t* rgbaTopDown) {
  Resolve();
  glBindFramebuffer(GL_READ_FRAMEBUFFER, impl_->ReadBuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgbaTopDown);
  glBindFramebuffer(GL_FRAMEBUFFER, impl_->draw.framebuffer);
  // GL's rows run bottom-up; pictures run top-down.
  const size_t stride = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> row(stride);
  // Rows are swapped in pairs through one spare row: with a height of 5, rows 0 and 4 change
  // places, then 1 and 3, and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* top = rgbaTopDown + y * stride;
    uint8_t* bottom = rgbaTopDown + (height - 1 - y) * stride;
    std::memcpy(row.data(), top, stride);
    std::memcpy(top, bottom, stride);
    std::memcpy(bottom, row.data(), stride);
  }
}

}  // namespace engine
