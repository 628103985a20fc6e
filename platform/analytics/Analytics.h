#pragma once

namespace platform {

// The two analytics services the game reports to.
class Analytics {
public:
    virtual ~Analytics() = default;
};

} // namespace platform
