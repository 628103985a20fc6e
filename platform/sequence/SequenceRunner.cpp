#include "platform/sequence/SequenceRunner.h"

namespace platform {

void SequenceRunner::Tick() {}
void SequenceRunner::StopOwnedBy(Component&) {}

} // namespace platform
