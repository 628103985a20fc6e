/*
 * Holds the GLSL pair that expands each particle instance into a quad and computes its shape per
 * pixel, with no textures. The vertex stage places the corners; the fragment stage turns the
 * corner coordinates into coverage, applies shade and fog, and writes premultiplied colour.
 */
#include "render/gl/ParticleShaders.h"

#include "render/gl/ShaderFog.h"

namespace render::shaders {

// Corners are stretched, then turned, then laid along uRight and uUp. With size 2 and stretch 3,
// corner (1, 1) becomes (1, 3), and a quarter turn makes it (-3, 1). vCorner stays in -1 to 1, so
// shapes stretch and turn with their quad.
const char* const PARTICLE_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iPositionSize;
layout(location = 2) in vec4 iColor;
layout(location = 3) in vec4 iLook; // angle, shape, additive, stretch
uniform mat4 uMatrix;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec3 vWorld;
out vec4 vColor;
flat out vec2 vShape;
void main() {
    float c = cos(iLook.x);
    float s = sin(iLook.x);
    vec2 q = vec2(aCorner.x, aCorner.y * iLook.w) * (0.5 * iPositionSize.w);
    vec2 turned = vec2(c * q.x - s * q.y, s * q.x + c * q.y);
    vec3 world = iPositionSize.xyz + uRight * turned.x + uUp * turned.y;
    vCorner = aCorner;
    vWorld = world;
    vColor = iColor;
    vShape = iLook.yz;
    gl_Position = uMatrix * vec4(world, 1.0);
}
)";

// Edge gives 0.5 on the outline and fades across about one pixel. A shape number without a branch
// fills the whole quad. Colour 1 at alpha 0.5 is written as 0.5 with alpha 0.5 when blended, or
// alpha 0 when additive, which keeps all of the background. Fog fades additive particles out
// instead of tinting them, since adding fog colour would brighten the picture.
const char* const PARTICLE_FRAGMENT = "#version 300 es\n"
                                      "precision highp float;\n" BAKELINE_FOG R"(
uniform float uFogOn;
in vec2 vCorner;
in vec3 vWorld;
in vec4 vColor;
flat in vec2 vShape;
out vec4 outColor;

float Edge(float distance) {
    return clamp(0.5 - distance / max(fwidth(distance), 1e-5), 0.0, 1.0);
}

void main() {
    int shape = int(vShape.x + 0.5); // the order of ParticleShape
    float d = length(vCorner);
    float coverage = 1.0;
    float shade = 1.0;
    if (shape == 0) {
        coverage = exp(-3.0 * d * d) * (1.0 - smoothstep(0.75, 1.0, d));
    } else if (shape == 1) {
        coverage = Edge(d - 1.0);
    } else if (shape == 3) {
        // Four thin points and a glowing core.
        vec2 a = sqrt(abs(vCorner));
        coverage = max(Edge(a.x + a.y - 1.0), exp(-10.0 * d * d) * 0.8);
    } else if (shape == 4) {
        // A face, a darker rim and a glint.
        coverage = Edge(d - 1.0);
        shade = mix(1.0, 0.72, smoothstep(0.68, 0.76, d));
        shade += 0.35 * exp(-30.0 * dot(vCorner - vec2(-0.3, 0.35), vCorner - vec2(-0.3, 0.35)));
    }
    float alpha = vColor.a * coverage;
    if (alpha <= 0.002) discard;
    vec3 color = vColor.rgb * shade;
    bool additive = vShape.y > 0.5;
    if (uFogOn > 0.5) {
        float f = FogFactor(vWorld);
        if (additive) alpha *= 1.0 - f;
        else color = mix(color, uFogColor, f);
    }
    outColor = vec4(color * alpha, additive ? 0.0 : alpha);
}
)";

} // namespace render::shaders
