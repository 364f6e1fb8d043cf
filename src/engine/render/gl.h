#pragma once

// The OpenGL ES 3.0 API, for the render module's own sources only: no public header includes it.
#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>

namespace engine::gl {

/// Counts the contexts made so far. GPU objects remember the generation they were made in, so that one made under a
/// context that is gone is re-made instead of used, and never deleted through a context that does not own it.
uint32_t Generation();
/// Whether a context is current now.
bool HasContext();
void BeginContext();
void EndContext();

/// Counts the bytes of a texture, renderbuffer or buffer about to be deleted. The software renderer holds deleted
/// storage for as long as one of its queued batches of work drew with it, and a batch is let go of only as it is
/// taken for new work: RenderSystem hands such storage back at the end of a frame once enough has been deleted.
void CountDeleted(size_t bytes);
/// The bytes counted since they were last handed back.
size_t DeletedNotHandedBack();
void HandedBack();

}  // namespace engine::gl
