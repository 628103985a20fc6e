/*
 * Holds the shader text for meshes, blob shadows and UI quads. Each vertex shader hands a position
 * to its fragment shader, where the shared FogFactor turns the distance from the camera into a fog
 * amount between 0 and 1. Attribute locations are fixed in the text, so vertex array setup has to
 * follow them, and the outputs of a vertex shader must match the inputs of its partner in name and
 * type. The version directive has to stay at the very start of each string.
 */
#include "render/gl/Shaders.h"

#include "render/gl/ShaderFog.h"

namespace render::shaders {

// The model matrix arrives as four instance columns, because one attribute holds at most a vec4.
// The part number is rounded and picks one of four material colours. The vertex colour's alpha is
// a blend weight, not opacity: at 1 the material tints the vertex colour, at 0 the vertex colour
// stays as it is. For the normal, a scale of 2 along x divides by 4 and multiplies by 2, which
// leaves the correct 1/2; the small floor avoids dividing by zero on a collapsed axis.
const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aPart;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor0;
layout(location = 9) in vec4 iColor1;
layout(location = 10) in vec4 iColor2;
layout(location = 11) in vec4 iColor3;
layout(location = 12) in vec4 iShading;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vAlbedo;
flat out float vShading;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    int part = int(aPart + 0.5);
    vec4 material = part == 0 ? iColor0 : part == 1 ? iColor1 : part == 2 ? iColor2 : iColor3;
    vAlbedo = vec4(mix(aColor.rgb, material.rgb * aColor.rgb, aColor.a), material.a);
    vShading = iShading[part];
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Dividing by the squared axis scales keeps normals right under non-uniform scale.
    mat3 m = mat3(model);
    vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
    vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
    gl_Position = uViewProjection * world;
}
)";

// Back faces turn their normal round, so both sides of a surface are lit properly; this relies on
// the front-face winding matching the view. The light direction points towards the light. Wrapping
// gives a surface at right angles to the light 0.4 instead of 0, and reaches 0 only at a dot
// product of about -0.67. Fog is mixed in last, so it covers emissive and unlit surfaces too, and
// alpha is left alone.
const char* const MESH_FRAGMENT = "#version 300 es\n"
                                  "precision highp float;\n" BAKELINE_FOG R"(
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uSkyColor;
uniform vec3 uGroundColor;
in vec3 vWorld;
in vec3 vNormal;
in vec4 vAlbedo;
flat in float vShading;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 albedo = vAlbedo.rgb;
    vec3 color;
    if (vShading > 1.5) {
        color = albedo * 1.2 + vec3(0.08);
    } else if (vShading > 0.5) {
        color = albedo;
    } else {
        // Wrapped diffuse and a sky/ground ambient keep the shadow sides soft and colourful.
        float wrapped = clamp(dot(n, uLightDirection) * 0.6 + 0.4, 0.0, 1.0);
        vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
        vec3 view = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(uLightDirection + view);
        float specular = pow(max(dot(n, halfway), 0.0), 40.0) * 0.12;
        float rim = pow(1.0 - clamp(dot(n, view), 0.0, 1.0), 3.0) * 0.1;
        color = albedo * (ambient + uLightColor * wrapped) + vec3(specular + rim);
    }
    outColor = vec4(mix(color, uFogColor, FogFactor(vWorld)), vAlbedo.a);
}
)";

// Stretches a corner by the two radii in the ground plane, with y untouched. Corner (1, -1) with
// radii 2 and 0.5 lands 2 along x and -0.5 along z from the centre.
const char* const SHADOW_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCenterRadiusX;
layout(location = 2) in vec4 iRadiusZAlpha;
uniform mat4 uViewProjection;
out vec2 vCorner;
out vec3 vWorld;
out float vAlpha;
void main() {
    vec3 world = iCenterRadiusX.xyz + vec3(aCorner.x * iCenterRadiusX.w, 0.0, aCorner.y * iRadiusZAlpha.x);
    vCorner = aCorner;
    vWorld = world;
    vAlpha = iRadiusZAlpha.y;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The distance is taken in corner units, so a round falloff becomes an ellipse in the world. It is
// full up to 0.25 and gone at 1, which hides the quad's corners. Fog lowers the alpha instead of
// tinting the colour, so a distant shadow fades away and does not darken the fog.
const char* const SHADOW_FRAGMENT = "#version 300 es\n"
                                    "precision highp float;\n" BAKELINE_FOG R"(
in vec2 vCorner;
in vec3 vWorld;
in float vAlpha;
out vec4 outColor;
void main() {
    float d = length(vCorner);
    float a = vAlpha * (1.0 - smoothstep(0.25, 1.0, d)) * (1.0 - FogFactor(vWorld));
    outColor = vec4(0.12, 0.1, 0.22, a);
}
)";

// Positions come in already transformed by UiBatcher, so the matrix only has to project them.
// Shape and fill are flat, taken from one vertex of the triangle, so all four vertices of a quad
// must carry the same values.
const char* const UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aFill;
uniform mat4 uMatrix;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vWorld = aPosition;
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// Shape coverage and fill multiply the alpha. A radial fill measures the angle swept from its
// origin: clockwise from the top, a pixel straight to the right is at 90 degrees and shows from an
// amount of 0.25. Amounts 0 and 1 return early, since at 0 the starting ray would still pass. Edge
// turns a signed distance into a ramp about one pixel wide at any scale. Glyphs treat 0.5 in the
// font texture as their border, and an outline lowers that threshold.
const char* const UI_FRAGMENT = "#version 300 es\n"
                                "precision highp float;\n" BAKELINE_FOG R"(
uniform sampler2D uFont;
uniform float uFogOn;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 outColor;

// The same rule as the engine's Image: the part of the rectangle the fill shows.
float Filled(vec2 uv) {
    float method = vFill.x;
    float amount = vFill.y;
    int origin = int(vFill.z + 0.5); // 0 bottom, 1 right, 2 top, 3 left
    if (method < -0.5) return 1.0;
    if (method < 0.5) return (origin == 1 ? uv.x >= 1.0 - amount : uv.x <= amount) ? 1.0 : 0.0;
    if (method < 1.5) return (origin == 2 ? uv.y >= 1.0 - amount : uv.y <= amount) ? 1.0 : 0.0;
    if (amount >= 1.0) return 1.0;
    if (amount <= 0.0) return 0.0;
    vec2 d = uv - vec2(0.5);
    float angle = degrees(atan(d.y, d.x));
    float start = origin == 1 ? 0.0 : origin == 2 ? 90.0 : origin == 3 ? 180.0 : 270.0;
    float swept = mod(vFill.w > 0.5 ? start - angle : angle - start, 360.0);
    return swept <= amount * 360.0 ? 1.0 : 0.0;
}

float Edge(float distance) {
    return clamp(0.5 - distance / max(fwidth(distance), 1e-5), 0.0, 1.0);
}

float ShapeCoverage(int shape) {
    if (shape == 0) return 1.0;
    if (shape == 1) {
        vec2 size = vShape.zw;
        vec2 p = (vUv - vec2(0.5)) * size;
        float r = min(vShape.y, min(size.x, size.y) * 0.5);
        vec2 q = abs(p) - (size * 0.5 - vec2(r));
        return Edge(length(max(q, vec2(0.0))) + min(max(q.x, q.y), 0.0) - r);
    }
    float e = length((vUv - vec2(0.5)) * 2.0);
    if (shape == 2) return Edge(e - 1.0);
    return Edge(e - 1.0) * Edge((1.0 - vShape.y) - e);
}

void main() {
    int shape = int(vShape.x + 0.5);
    vec4 color = vColor;
    if (shape == 4) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.7, 1e-4);
        float body = smoothstep(0.5 - w, 0.5 + w, d);
        float outline = vShape.y;
        if (outline > 0.0) {
            float around = smoothstep(0.5 - outline - w, 0.5 - outline + w, d);
            float alpha = max(body, around * 0.75);
            color.rgb = mix(vec3(0.12, 0.08, 0.2), color.rgb, body / max(alpha, 1e-4));
            color.a *= alpha;
        } else {
            color.a *= body;
        }
    } else {
        color.a *= ShapeCoverage(shape) * Filled(vUv);
    }
    if (color.a <= 0.002) discard;
    if (uFogOn > 0.5) color.rgb = mix(color.rgb, uFogColor, FogFactor(vWorld));
    outColor = color;
}
)";

#undef BAKELINE_FOG

} // namespace render::shaders
