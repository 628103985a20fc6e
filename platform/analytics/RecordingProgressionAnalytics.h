#pragma once
#include "platform/analytics/ProgressionAnalytics.h"

#include <vector>

namespace platform {

// Records every call to the progression-analytics service, in order, with room for a long
// session's calls from the start.
class RecordingProgressionAnalytics final : public ProgressionAnalytics {
public:
    RecordingProgressionAnalytics();

    enum class CallKind { Initialize, ProgressionEvent };
    struct Call {
        CallKind kind;
        ProgressionStatus status = ProgressionStatus::Undefined; // ProgressionEvent only
        std::string progression;                                 // ProgressionEvent only
    };

    void Initialize() override;
    void AddProgressionEvent(ProgressionStatus status, const std::string& progression) override;

    std::vector<Call> calls;
};

} // namespace platform
