#pragma once

namespace engine::shaders {

// GLSL ES 3.00 sources. Lighting is per vertex and fog is linear, so the fragment work is one texture read and a
// mix: on the software renderer the fragment shader is what a frame pays for.
// Define LIT for the sun and sky fill, TEXTURED to sample the texture, FOG for the distance fog (the interface has
// none, and each fragment without it is a varying and a mix cheaper).
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kTextFragment;  // distance-field glyphs with an outline

}  // namespace engine::shaders
