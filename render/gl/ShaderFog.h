#pragma once
// The distance fog of every program that stands in the scene, as GLSL ES 3.00 text to paste into a
// fragment shader's source (string literals join at compile time).

#define BAKELINE_FOG                                                                                         \
    "uniform vec3 uCameraPosition;\n"                                                                        \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec2 uFogRange;\n"                                                                              \
    "float FogFactor(vec3 world) {\n"                                                                        \
    "    float d = distance(world, uCameraPosition);\n"                                                      \
    "    float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);\n"            \
    "    return f * f * (3.0 - 2.0 * f);\n"                                                                  \
    "}\n"
