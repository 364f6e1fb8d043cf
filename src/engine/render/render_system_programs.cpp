/*
 * Builds the renderer's GL programs from shared shader sources, then prepares GL state for each
 * draw item and issues its indexed draw. LinkPrograms fills the Program slots with ids and uniform
 * locations, and Bind later picks one of them by shader kind and texture. Bind compares what an
 * item needs with the state remembered in Gpu and sends mostly the differences, so GL state
 * changed elsewhere must be mirrored there. Submit draws with whatever Bind left set, so it
 * belongs after a Bind that returned true. It also counts the draws and flushes them in batches.
 */
#include "engine/render/render_system_internal.h"

#include "engine/base/log.h"
#include "engine/render/font.h"
#include "engine/render/graphics_context.h"
#include "engine/render/shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

using namespace render_detail;

namespace {

// Returns 0 once the error is logged, with the failed shader already deleted; otherwise the caller
// owns the shader.
GLuint Compile(GLenum stage, const std::string& source) {
  GLuint shader = glCreateShader(stage);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    Log::Error("a shader does not compile: {}", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

/// Compiles and links a program of the mesh or text shaders under `defines`; 0, with the error logged, when it fails.
GLuint LinkedProgram(const char* defines, const char* vertex, const char* fragment) {
  // GLSL wants the version directive before anything else, so it leads, then the defines, then the
  // shared source. Each define must end in a newline or it would run into the source.
  const std::string header = std::string("#version 300 es\n") + defines;
  GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment);
  // Both stages are compiled before either is checked, so one run logs the errors of both. The one
  // that did compile is still deleted here.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint id = glCreateProgram();
  glAttachShader(id, vs);
  glAttachShader(id, fs);
  glLinkProgram(id);
  // Deleting an attached shader only marks it; GL frees it together with the program, so the
  // program's owner has just one id to delete.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(id, sizeof log, nullptr, log);
    Log::Error("a shader program does not link: {}", log);
    glDeleteProgram(id);
    return 0;
  }
  return id;
}

/// A linked program as the driver saves it, to be loaded into another context of the same driver.
struct ProgramBinary {
  // Chosen by the driver when it saves the bytes, and handed back with them on loading.
  GLenum format = 0;
  std::vector<uint8_t> bytes;
};

// Comes back empty when the driver reports no length or writes nothing, which ProgramFrom turns
// into 0 and LinkPrograms into an ordinary compile.
ProgramBinary BinaryOf(GLuint id) {
  ProgramBinary binary;
  GLint length = 0;
  glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
  if (length <= 0) return binary;
  binary.bytes.resize(static_cast<size_t>(length));
  GLsizei written = 0;
  glGetProgramBinary(id, length, &written, &binary.format, binary.bytes.data());
  binary.bytes.resize(static_cast<size_t>(std::max(0, written)));
  return binary;
}

/// The program loaded from `binary`; 0 when the driver does not take it.
GLuint ProgramFrom(const ProgramBinary& binary) {
  if (binary.bytes.empty()) return 0;
  GLuint id = glCreateProgram();
  glProgramBinary(id, binary.format, binary.bytes.data(), static_cast<GLsizei>(binary.bytes.size()));
  GLint ok = 0;
  // A refused binary shows up as a failed link, so the same query serves here as after
  // glLinkProgram.
  glGetProgramiv(id, GL_LINK_STATUS, &ok);
  if (ok) return id;
  glDeleteProgram(id);
  return 0;
}

// A uniform the program does not use gets location -1, which glUniform calls ignore. Bind also
// relies on it to tell whether a program has u_lit or u_fog.
Program Located(GLuint id) {
  Program program;
  program.id = id;
  if (!id) return program;
  auto at = [&](const char* name) { return glGetUniformLocation(id, name); };
  program.model = at("u_model");
  program.viewProjection = at("u_viewProjection");
  program.color = at("u_color");
  program.uvTransform = at("u_uvTransform");
  program.cameraPosition = at("u_cameraPosition");
  program.fog = at("u_fog");
  program.fogColor = at("u_fogColor");
  program.sunDirection = at("u_sunDirection");
  program.sunColor = at("u_sunColor");
  program.skyColor = at("u_skyColor");
  program.groundColor = at("u_groundColor");
  program.texture = at("u_texture");
  program.outlineColor = at("u_outlineColor");
  program.outline = at("u_outline");
  program.lit = at("u_lit");
  return program;
}

}  // namespace

void RenderSystem::Gpu::LinkPrograms(GraphicsContext& context) {
  struct Source {
    Program* program;
    const char* defines;
    const char* vertex;
    const char* fragment;
  };
  const std::array<Source, 5> sources{{
      {&world, "#define LIT\n#define TEXTURED\n#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment},
      {&worldPlain, "#define LIT\n#define FOG\n", shaders::kMeshVertex, shaders::kMeshFragment},
      {&sprite, "#define TEXTURED\n", shaders::kMeshVertex, shaders::kMeshFragment},
      {&spritePlain, "", shaders::kMeshVertex, shaders::kMeshFragment},
      {&text, "", shaders::kMeshVertex, shaders::kTextFragment},
  }};
  // The software renderer's compiler builds its library of the language's functions as it first compiles, and keeps
  // it, with what each compile leaves, for as long as the context lives: about 6 MiB at every screen size. So the
  // programs are compiled in a context that passes, and taken here from their binaries, which the driver loads
  // without compiling. A GPU's driver compiles here, as does any driver that saves no binaries.
  std::array<ProgramBinary, sources.size()> binaries;
  // Stays 0 on a GPU's context, which leaves all the binaries empty and sends each program to the
  // compile in the last loop.
  GLint formats = 0;
  if (context.IsSoftware()) glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  if (formats > 0) {
    context.RunInPassingContext([&] {
      for (size_t i = 0; i < sources.size(); ++i) {
        if (GLuint id = LinkedProgram(sources[i].defines, sources[i].vertex, sources[i].fragment)) {
          binaries[i] = BinaryOf(id);
          // The id means something only in the passing context, so it is deleted there and just
          // the bytes are carried out.
          glDeleteProgram(id);
        }
      }
    });
  }
  for (size_t i = 0; i < sources.size(); ++i) {
    const Source& source = sources[i];
    GLuint id = ProgramFrom(binaries[i]);
    // Also retries a program that failed in the passing context. If this fails too, the slot holds
    // id 0 and Bind refuses the items that need it.
    if (!id) id = LinkedProgram(source.defines, source.vertex, source.fragment);
    *source.program = Located(id);
  }
}

void RenderSystem::Gpu::DeletePrograms() {
  for (Program* program : {&world, &worldPlain, &sprite, &spritePlain, &text}) {
    if (program->id) glDeleteProgram(program->id);
  }
}

void RenderSystem::Gpu::Flush() {
  SwitchedTarget();
  glFlush();
}

// Counts a flush only if something was drawn since the last one, so two calls in a row add one,
// not two.
void RenderSystem::Gpu::SwitchedTarget() {
  if (!drawnSinceFlush) return;
  drawnSinceFlush = false;
  mostFlushesInFlight = std::max(mostFlushesInFlight, ++flushesInFlight);
}

// Uniforms belong to a program, so each keeps the stamp of the camera it last received and skips
// the upload when returning to it under the same camera. The stamp is looked at only on a switch,
// so a new cameraStamp takes effect once this->program has changed or been cleared.
void RenderSystem::Gpu::Use(Program& program, const Mat4& viewProjection, const Vec3& eye) {
  if (this->program == &program) return;
  glUseProgram(program.id);
  this->program = &program;
  if (program.cameraStamp == cameraStamp) return;
  program.cameraStamp = cameraStamp;
  glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(program.cameraPosition, 1, glm::value_ptr(eye));
  glUniform3f(program.sunDirection, sunDirection.x, sunDirection.y, sunDirection.z);
  glUniform3f(program.sunColor, sunColor.r, sunColor.g, sunColor.b);
  glUniform3f(program.skyColor, skyColor.r, skyColor.g, skyColor.b);
  glUniform3f(program.groundColor, groundColor.r, groundColor.g, groundColor.b);
  glUniform1i(program.texture, 0);
}

// Kinds other than Text and Sprite share the world programs; Bind separates lit from unlit through
// u_lit.
Program& RenderSystem::Gpu::For(ShaderKind shader, bool textured) {
  switch (shader) {
    case ShaderKind::Text: return text;
    case ShaderKind::Sprite: return textured ? sprite : spritePlain;
    default: return textured ? world : worldPlain;
  }
}

// Returns false, before touching any GL state, when the program is not there; the item must then
// not be submitted. item.material must not be null.
bool RenderSystem::Bind(const DrawItem& item, const Color& tint, const Mat4& model, const Mat4& viewProjection,
                        const Vec3& eye, const Vec2& depth, bool colourInVertices) {
  Gpu& gpu = *gpu_;
  const Material& material = *item.material;
  Texture* texture = TextureOf(item);
  Program& program = gpu.For(material.shader, texture != nullptr);
  if (!program.id) return false;
  gpu.Use(program, viewProjection, eye);
  if (program.lit >= 0) {
    const float lit = material.shader == ShaderKind::Lit ? 1.0f : 0.0f;
    if (program.litNow != lit) {
      glUniform1f(program.lit, lit);
      program.litNow = lit;
    }
  }
  // Fog (sprites and text have none): additive glows fade to nothing instead of to the fog's colour.
  if (program.fog >= 0) {
    glUniform3f(program.fog, gpu.fog.x, gpu.fog.y, gpu.fog.z);
    if (material.blend == BlendMode::Additive) {
      glUniform3f(program.fogColor, 0, 0, 0);
    } else {
      glUniform3f(program.fogColor, gpu.fogColor.r, gpu.fogColor.g, gpu.fogColor.b);
    }
  }

  const int blend = BlendOf(item);
  if (blend != gpu.blend) {
    gpu.blend = blend;
    if (blend == 0) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      if (blend == static_cast<int>(BlendMode::Additive)) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      } else if (blend == static_cast<int>(BlendMode::Multiply)) {
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);
      } else {
        // Alpha has its own factors so that the target's coverage stays right: a source alpha of
        // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      }
    }
  }
  const int cull = material.cull ? 1 : 0;
  if (cull != gpu.cull) {
    gpu.cull = cull;
    cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
  }
  // A faded opaque object no longer hides what is behind it.
  const int depthWrite = WritesDepth(item) ? 1 : 0;
  // A draw that writes depth keeps its test even over a clear buffer, as its own triangles hide one another.
  const bool passes = !depthWrite && depth.y < gpu.nearestDepth - kDepthMargin;
  // depth.x is the item's nearest depth and depth.y its farthest. With nearestDepth at 10, an item
  // spanning 3 to 5 that writes no depth lies in front of all that was written, if the margin is
  // below 5, so its test is skipped.
  const int depthTest = material.depthTest && !passes ? 1 : 0;
  if (depthWrite) gpu.nearestDepth = std::min(gpu.nearestDepth, depth.x);
  if (depthTest || depthWrite) {
    gpu.depthFrame = frame_;
    if (!context_.HoldsDepth()) {
      // Nothing has written depth since the buffer went, so it comes back as the camera's clearing left it.
      context_.NeedDepth();
      // The clearing leaves depth writes on, so the remembered value must say so; otherwise the
      // comparison below could miss the glDepthMask an item without depth writes needs.
      gpu.depthWrite = 1;
    }
  }
  if (depthTest != gpu.depthTest) {
    gpu.depthTest = depthTest;
    depthTest ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  }
  if (depthWrite != gpu.depthWrite) {
    gpu.depthWrite = depthWrite;
    glDepthMask(depthWrite ? GL_TRUE : GL_FALSE);
  }

  // Without a texture the earlier one stays bound, and gpu.texture still matches it.
  if (texture && texture->GpuHandle() != gpu.texture) {
    gpu.texture = texture->GpuHandle();
    glBindTexture(GL_TEXTURE_2D, gpu.texture);
  }
  // The material's colour is left out when the vertices carry it, so that it is not applied twice.
  const Color color = colourInVertices ? tint : Multiply(material.color, tint);
  glUniform4f(program.color, color.r, color.g, color.b, color.a);
  const Mat4 uv = material.DrawnUvTransform();
  glUniformMatrix4fv(program.uvTransform, 1, GL_FALSE, glm::value_ptr(uv));
  glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(model));
  if (material.shader == ShaderKind::Text) {
    const Color outline = OutlineOf(item);
    glUniform4f(program.outlineColor, outline.r, outline.g, outline.b, outline.a);
    // Turns the width into a share of the font's distance range, held between 0 and 0.45. If the
    // range were 8, a width of 2 would give 0.25 and a width of 6 would be cut from 0.75 to 0.45.
    glUniform1f(program.outline, std::min(0.45f, std::max(0.0f, item.outlineWidth) / Font::DistanceRange()));
  }
  return true;
}

void RenderSystem::Submit(Mesh& mesh, const SubMesh& sub) {
  if (sub.indexCount == 0) return;
  mesh.BindForDrawing();
  // The last argument is a byte offset into the index buffer that BindForDrawing binds: a
  // firstIndex of 6 gives 24, as indices are 32 bits wide.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<const void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(sub.indexCount / 3);
  // Set before the flush below, which would otherwise not count this draw. Every 16th draw call
  // hands the queued work to the driver.
  gpu_->drawnSinceFlush = true;
  if (stats_.drawCalls % 16 == 0) gpu_->Flush();
}

}  // namespace engine
