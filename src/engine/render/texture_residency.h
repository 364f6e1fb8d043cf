#pragma once

#include <cstdint>

namespace engine {

/// Asks that, once `frames` more frames have been drawn, every texture read from a file that no draw has used in
/// them, and no object enabled in them has prepared, leave the GPU then, however short its idle time: the pictures
/// of the pages left as the game turns to something that draws none of them, so that they need not sit out their
/// minute (Texture::kIdleFramesOnGpu). Those already unused for `frames` frames leave at once. What is drawn
/// meanwhile stays; what leaves comes back as it does after the minute, decoded as an object that draws with it is
/// enabled again. A later request replaces one not yet carried out. Textures made in code keep their place.
void LetGoOfUnusedTexturesAfter(uint64_t frames);

/// The same, but nothing leaves at once: a texture that the next `frames` frames use stays, however long it had gone
/// unused before. For a popup that closes: the page beneath it, drawn from a copy while the popup was open, keeps its
/// pictures as it is drawn again, and the popup's own leave.
void LetGoOfTexturesUnusedInNext(uint64_t frames);

/// Asks that, as the next frame starts to draw, every texture read from a file that no enabled renderer draws with
/// leave the GPU at once: the pictures of the pages just left, before the first frame of what comes next (a run)
/// sends its own beside them. Whatever is enabled keeps its pictures, drawn or not; what leaves comes back as an
/// object that draws with it is enabled again.
void LetGoOfTexturesNothingEnabledDrawsWith();

/// Asks that the software renderer's depth buffer go as the next frame starts, however recently it was drawn in:
/// for a change to pages that draw nothing in depth, before they send their pictures. A frame that draws in depth
/// makes a new one, cleared.
void LetGoOfDepthAsTheNextFrameStarts();

}  // namespace engine
