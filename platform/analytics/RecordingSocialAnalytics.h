#pragma once
#include "platform/analytics/SocialAnalytics.h"

#include <vector>

namespace platform {

// Records every call to the social-network service, in order, and plays the service's part on
// request: starting only ends when CompleteInit is called, as a real service answers later.
// The record has room for a long session's calls from the start, and an event's parameters are
// copied into entries made up front, so that logging an event mid-game takes nothing from the heap.
class RecordingSocialAnalytics final : public SocialAnalytics {
public:
    static constexpr std::string_view NAME = "Recording";

    enum class CallKind { Init, ActivateApp, LogAppEvent };
    struct Call {
        CallKind kind;
        std::string eventName;            // LogAppEvent only
        std::optional<double> valueToSum; // LogAppEvent only
        Parameters parameters;            // LogAppEvent only
    };

    RecordingSocialAnalytics();

    std::string_view Name() const override { return NAME; }
    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitialized, VisibilityCallback onVisibility) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const Parameters& parameters) override;

    // The service's side.
    void SetInitialized(bool initialized) { _initialized = initialized; }
    // Ends starting: the service now reports `succeeded`, then the completion callback runs.
    void CompleteInit(bool succeeded);
    // The service's screens reveal (true) or hide (false) the game.
    void SetGameShown(bool shown);

    std::vector<Call> calls;

private:
    // A copy of `parameters` in spare entries where there are any of the room needed.
    Parameters Copy(const Parameters& parameters);

    std::vector<Parameters::node_type> _spareEntries;
    bool _initialized = false;
    InitCallback _onInitialized;
    VisibilityCallback _onVisibility;
};

} // namespace platform
