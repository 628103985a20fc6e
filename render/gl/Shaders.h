#pragma once
// GLSL ES 3.00 sources of the renderer's three programs.

namespace render::shaders {

// Instanced meshes: a directional light with a soft sky/ground ambient, distance fog.
extern const char* const MESH_VERTEX;
extern const char* const MESH_FRAGMENT;
// Blob shadows: soft ellipses on the ground.
extern const char* const SHADOW_VERTEX;
extern const char* const SHADOW_FRAGMENT;
// UI quads: sprite shapes with their fills, and signed-distance glyphs.
extern const char* const UI_VERTEX;
extern const char* const UI_FRAGMENT;

} // namespace render::shaders
