#pragma once
#include "platform/core/Math.h"

#include <string>

namespace render {

// The look of the picture that the scene does not say: light, ambient, fog distances, font.
struct RenderSettings {
    platform::Vec3 lightDirection{-0.35f, 0.85f, -0.45f}; // toward the light
    platform::Vec3 lightColor{0.55f, 0.53f, 0.48f};
    platform::Vec3 skyColor{0.55f, 0.57f, 0.66f};       // ambient from above
    platform::Vec3 groundColor{0.34f, 0.3f, 0.36f};     // ambient from below
    float fogStart = 35.0f;                             // distance from the camera where fog begins
    float fogEnd = 120.0f;                              // where it covers everything
    platform::Vec4 defaultFog{0.78f, 0.9f, 1.0f, 1.0f}; // when the scene has no fog
    int samples = 4;                                    // multisampling of offscreen targets
    bool instancing = true; // off: one draw call per object (the benchmark's peer)
    std::string fontPath;   // empty: DejaVu Sans Bold, else DejaVu Sans, from the system's fonts

    static std::string DefaultFontPath();
    static std::string FallbackFontPath();
};

} // namespace render
