#pragma once
#include "platform/core/Math.h"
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

    // Seconds by which this animator's motion is ahead of a like one's, so that a row of like objects
    // does not move in step. Fixed from where the object stands when it starts, so an object's
    // motion depends on nothing else in the world (not on how many objects were made before it);
    // until then it follows the object's place.
    float Phase() const;

    void SetBool(const std::string& name, bool value);
    // A parameter that was never set reads false.
    bool GetBool(const std::string& name) const;
    const ParameterList& Parameters() const { return _parameters; }

    void OnStart() override;

private:
    static float PhaseAt(const Vec3& position);

    ParameterList _parameters;
    float _phase = 0.0f;
    bool _phaseFixed = false;
};

} // namespace platform
