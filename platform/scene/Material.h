#pragma once
#include "platform/core/Math.h"

#include <string>

namespace platform {

// A material as data: the renderer turns it into shading. Compared by name.
struct Material {
    std::string name;
    Vec4 color{1.0f};
    bool unlit = false;       // no lighting (fog planes, UI-like signs)
    bool transparent = false; // alpha blended
    bool emissive = false;    // glows (lit boards)

    friend bool operator==(const Material& a, const Material& b) { return a.name == b.name; }
};

} // namespace platform
