#pragma once
#include "platform/feedback/Haptics.h"

#include <memory>

namespace platform {
class Log;
class LogHaptics;
} // namespace platform

namespace app {

// Haptics written as log lines into the world's own log. The world makes its log itself, after its
// services, so this back end is handed to the world first and given the log once the world exists;
// until then it drops what it is asked to play (nothing plays before the scene is built).
class WorldLogHaptics final : public platform::Haptics {
public:
    WorldLogHaptics();
    ~WorldLogHaptics() override;

    // The log must outlive this back end (both belong to the same world).
    void Attach(platform::Log& log);

    void Play(platform::HapticPreset preset) override;
    void PlayClip(const std::string& clip) override;

private:
    std::unique_ptr<platform::LogHaptics> _lines;
};

} // namespace app
