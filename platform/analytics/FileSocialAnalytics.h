#pragma once
#include "platform/analytics/AnalyticsEventFile.h"
#include "platform/analytics/SocialAnalytics.h"

#include <memory>

namespace platform {

// The social-network service on the local event file: app activations and app events become lines
// of service "social". Starting needs nothing from outside, so it succeeds at once and runs the
// completion callback inside Init. It has no screens of its own and never hides the game.
class FileSocialAnalytics final : public SocialAnalytics {
public:
    static constexpr std::string_view NAME = "Social";
    static constexpr std::string_view SERVICE = "social";
    static constexpr std::string_view ACTIVATE_APP_EVENT = "App Activated";

    explicit FileSocialAnalytics(std::shared_ptr<AnalyticsEventFile> file);

    std::string_view Name() const override { return NAME; }
    bool IsInitialized() const override { return _initialized; }
    void Init(InitCallback onInitialized, VisibilityCallback onVisibility) override;
    void ActivateApp() override;
    void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                     const Parameters& parameters) override;
    bool Flush() override { return _file->Flush(); }
    void SetLog(Log& log) override { _file->SetLog(log); }

private:
    std::shared_ptr<AnalyticsEventFile> _file;
    bool _initialized = false;
};

} // namespace platform
