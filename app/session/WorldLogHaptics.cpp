/*
 * Passes haptic calls on to a LogHaptics that exists only once Attach has run.
 */
#include "app/session/WorldLogHaptics.h"

#include "platform/feedback/LogHaptics.h"

namespace app {

// Defined here because destroying the unique_ptr member needs the complete LogHaptics type.
WorldLogHaptics::WorldLogHaptics() = default;
WorldLogHaptics::~WorldLogHaptics() = default;

void WorldLogHaptics::Attach(platform::Log& log) {
    _lines = std::make_unique<platform::LogHaptics>(log);
}

void WorldLogHaptics::Play(platform::HapticPreset preset) {
    if (_lines) _lines->Play(preset);
}

void WorldLogHaptics::PlayClip(const std::string& clip) {
    if (_lines) _lines->PlayClip(clip);
}

} // namespace app
