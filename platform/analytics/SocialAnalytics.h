#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Log;

// The social-network service: app activation and app events. Its callbacks run on the main thread,
// inside a frame; a component that passes one reaches itself through a Ref, since the service may
// call back after the component is gone.
class SocialAnalytics {
public:
    using InitCallback = std::function<void()>;
    // true when the game is shown again, false when the service's own screens hide it.
    using VisibilityCallback = std::function<void(bool isGameShown)>;
    // Parameter keys to their values, as text.
    using Parameters = std::map<std::string, std::string>;

    virtual ~SocialAnalytics() = default;

    // The service's name, for messages about it.
    virtual std::string_view Name() const = 0;
    virtual bool IsInitialized() const = 0;
    // Starts the service. onInitialized runs once starting has ended, whether or not it worked (ask
    // IsInitialized); onVisibility runs whenever the service hides or reveals the game.
    virtual void Init(InitCallback onInitialized, VisibilityCallback onVisibility) = 0;
    // Reports an app launch.
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& name, std::optional<double> valueToSum,
                             const Parameters& parameters) = 0;

    // Hands on what the back end buffered; the front end calls it after the store's flush. False
    // when it could not (the events stay buffered).
    virtual bool Flush() { return true; }
    // The log for the back end's own messages (the world's); it must outlive the back end's use.
    virtual void SetLog(Log& /*log*/) {}
};

} // namespace platform
