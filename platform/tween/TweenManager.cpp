#include "platform/tween/TweenManager.h"

namespace platform {

void TweenManager::Tick(float) {}

} // namespace platform
