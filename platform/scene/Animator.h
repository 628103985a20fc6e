#pragma once
#include "platform/scene/Component.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Boolean parameters and a playback speed. The game sets them; the renderer reads them to play
// simple procedural motions. The component's enabled flag says whether it plays at all.
class Animator final : public Component {
public:
    // Which procedural motion the renderer plays (scene data).
    std::string motion;
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    // A parameter that was never set reads false.
    bool GetBool(const std::string& name) const;
    const std::vector<std::pair<std::string, bool>>& Parameters() const { return _parameters; }

private:
    std::vector<std::pair<std::string, bool>> _parameters;
};

} // namespace platform
