#include "platform/sequence/InvokeScheduler.h"

namespace platform {

void InvokeScheduler::Tick() {}

} // namespace platform
