#include "platform/scene/Animator.h"

namespace platform {

Animator::Animator(ObjectMemory* memory) : _parameters(ObjectAllocator<Parameter>(memory)) {
    _parameters.reserve(PARAMETERS_RESERVED);
}

void Animator::SetBool(const std::string& name, bool value) {
    for (auto& [key, current] : _parameters) {
        if (key == name) {
            current = value;
            return;
        }
    }
    _parameters.emplace_back(name, value);
}

bool Animator::GetBool(const std::string& name) const {
    for (const auto& [key, value] : _parameters)
        if (key == name) return value;
    return false;
}

} // namespace platform
