#pragma once
#include "platform/audio/AudioBackEnd.h"

namespace platform {

// The back end for a machine that plays no sound by choice (a server, a headless run): takes
// every call and plays nothing.
class SilentAudio final : public AudioBackEnd {
public:
    bool PlaysSound() const override { return false; }
    std::string Open(const CueBank*) override { return {}; }
    void Play(size_t, SoundCue, float, float) override {}
    void Pause() override {}
    void Resume() override {}
};

} // namespace platform
