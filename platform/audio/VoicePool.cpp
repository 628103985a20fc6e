/*
 * Hands out voices by end time and start order alone; no call releases a voice, it becomes free
 * once its end time is reached.
 */
#include "platform/audio/VoicePool.h"

namespace platform {

size_t VoicePool::Take(double now, double seconds) {
    size_t chosen = 0;
    for (size_t i = 0; i < _voices.size(); ++i) {
        // A voice ending at 2.0 is free when now is 2.0, and Busy no longer counts it.
        if (_voices[i].endsAt <= now) {
            chosen = i;
            break;
        }
        if (_voices[i].started < _voices[chosen].started) chosen = i;
    }
    _voices[chosen] = {now + seconds, ++_taken};
    return chosen;
}

size_t VoicePool::Busy(double now) const {
    size_t busy = 0;
    for (const Voice& voice : _voices)
        busy += voice.endsAt > now ? 1 : 0;
    return busy;
}

} // namespace platform
