#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/ObjectMemory.h"

#include <string>
#include <utility>
#include <vector>

namespace platform {

// Boolean parameters and a playback speed. The game sets them; the renderer reads them to play
// simple procedural motions. The component's enabled flag says whether it plays at all.
class Animator final : public Component {
public:
    using Parameter = std::pair<std::string, bool>;
    // Kept in the world's object memory, with room for the few parameters an animator has: setting
    // one for the first time in the middle of a level takes nothing from the heap.
    using ParameterList = std::vector<Parameter, ObjectAllocator<Parameter>>;
    static constexpr size_t PARAMETERS_RESERVED = 4;

    explicit Animator(ObjectMemory* memory = nullptr);

    // Which procedural motion the renderer plays (scene data).
    std::string motion;
    float speed = 1.0f;

    void SetBool(const std::string& name, bool value);
    // A parameter that was never set reads false.
    bool GetBool(const std::string& name) const;
    const ParameterList& Parameters() const { return _parameters; }

private:
    ParameterList _parameters;
};

} // namespace platform
