#include "platform/analytics/RecordingProgressionAnalytics.h"

namespace platform {

void RecordingProgressionAnalytics::Initialize() {
    calls.push_back({CallKind::Initialize, ProgressionStatus::Undefined, {}});
}

void RecordingProgressionAnalytics::AddProgressionEvent(ProgressionStatus status,
                                                        const std::string& progression) {
    calls.push_back({CallKind::ProgressionEvent, status, progression});
}

} // namespace platform
