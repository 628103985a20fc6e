#include "platform/ui/UiSystem.h"

namespace platform {

void UiSystem::Route(const PointerState&) {}

} // namespace platform
