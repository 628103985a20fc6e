/*
 * Appends one entry per call to a growing list that nothing here clears or trims.
 */
#include "platform/analytics/RecordingProgressionAnalytics.h"

namespace platform {

namespace {
// Only a reservation, not a limit: a call beyond it may make the vector reallocate, invalidating
// references to earlier entries.
constexpr size_t CALL_ROOM = 256;
} // namespace

RecordingProgressionAnalytics::RecordingProgressionAnalytics() {
    calls.reserve(CALL_ROOM);
}

void RecordingProgressionAnalytics::Initialize() {
    calls.push_back({CallKind::Initialize, ProgressionStatus::Undefined, {}});
}

void RecordingProgressionAnalytics::AddProgressionEvent(ProgressionStatus status,
                                                        const std::string& progression) {
    calls.push_back({CallKind::ProgressionEvent, status, progression});
}

} // namespace platform
