#pragma once
// GLSL ES 3.00 sources of the particle program.

namespace render::shaders {

// Particles: camera-facing quads (or flat on the screen) with their shapes made here, in the
// scene's fog. The output is premultiplied: alpha-blended and additive particles share one blend
// state (ONE, ONE_MINUS_SRC_ALPHA), the additive ones writing no coverage, so that every particle of
// a space is one draw call.
extern const char* const PARTICLE_VERTEX;
extern const char* const PARTICLE_FRAGMENT;

} // namespace render::shaders
