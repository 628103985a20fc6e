/*
 * Gives each progression status the fixed text written with its event.
 */
#include "platform/analytics/ProgressionAnalytics.h"

namespace platform {

std::string_view ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
    case ProgressionStatus::Undefined:
        return "Undefined";
    case ProgressionStatus::Start:
        return "Start";
    case ProgressionStatus::Complete:
        return "Complete";
    case ProgressionStatus::Fail:
        return "Fail";
    }
    // Reached for a value outside the enumerators, such as a cast integer.
    return "unknown";
}

} // namespace platform
