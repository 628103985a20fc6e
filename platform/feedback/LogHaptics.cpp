/*
 * Turns each haptic request into one information line in the log, without vibrating anything.
 */
#include "platform/feedback/LogHaptics.h"

namespace platform {

void LogHaptics::Play(HapticPreset preset) {
    std::string line = "haptics: ";
    line.append(HapticPresetName(preset));
    _log.Info(line);
}

void LogHaptics::PlayClip(const std::string& clip) {
    _log.Info("haptics: clip " + clip);
}

} // namespace platform
