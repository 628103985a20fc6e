#pragma once
#include "platform/scene/Component.h"

namespace platform {

// Makes its object one moving body: the object's colliders and those of its subtree, down to the
// next object with a Rigidbody of its own, move together. Contacts need a moving body on at least
// one side, and two colliders of one body never meet. Its presence is what counts; the enabled
// flag does not matter. Nothing is simulated: the game moves bodies through their transforms.
class Rigidbody final : public Component {
public:
    void OnCreate() override;
    void OnDestroy() override;
};

} // namespace platform
