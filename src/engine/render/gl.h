#pragma once

// The OpenGL ES 3.0 API, for the render module's own sources only: no public header includes it.
#include <GLES3/gl3.h>

#include <cstdint>

namespace engine::gl {

/// Counts the contexts made so far. GPU objects remember the generation they were made in, so that one made under a
/// context that is gone is re-made instead of used, and never deleted through a context that does not own it.
uint32_t Generation();
/// Whether a context is current now.
bool HasContext();
void BeginContext();
void EndContext();

}  // namespace engine::gl
