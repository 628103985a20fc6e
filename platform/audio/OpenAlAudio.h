#pragma once
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/VoicePool.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <array>
#include <memory>
#include <string>

namespace platform {

class CueBank;

// Plays the cues through OpenAL: OpenAL Soft on the desktop, the browser's Web Audio under the web
// build. One buffer per cue, one source per voice, all made when the output starts; playing
// allocates nothing.
//
// The output starts when the device opens, or, where the output may only start from a player's
// gesture (a browser's audio context), at the first gesture: the device is opened at Open, the
// cues are kept until then, and the context is made inside the gesture's handler (made earlier,
// the browser would hold it suspended and warn).
//
// With no sound device, Open says so and nothing else is printed: unless the user has set
// ALSOFT_LOGLEVEL (to see the device's own messages), the library's log is turned off and what the
// sound libraries beneath it print on standard error while the device opens is dropped.
class OpenAlAudio final : public AudioBackEnd {
public:
#ifdef __EMSCRIPTEN__
    static constexpr bool START_ON_GESTURE = true;
#else
    static constexpr bool START_ON_GESTURE = false;
#endif

    // An empty name opens the system's default output.
    explicit OpenAlAudio(std::string deviceName = {}, bool startOnGesture = START_ON_GESTURE);
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool PlaysSound() const override {
        return true;
    }
    std::string Open(const CueBank* bank) override;
    void Play(size_t voice, SoundCue cue, float volume, float pitch) override;
    void Pause() override;
    void Resume() override;
    bool NeedsGesture() const override {
        return _startOnGesture;
    }
    std::string OnUserGesture() override;

    // The opened device's name (empty while closed).
    std::string DeviceName() const;

private:
    std::string StartOutput(const CueBank& bank);
    bool MakeCurrent() const;
    std::string Load(const CueBank& bank);
    void Close();

    std::string _deviceName;
    bool _startOnGesture;
    std::unique_ptr<CueBank> _waiting; // the cues until the output starts at the first gesture
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::array<ALuint, SOUND_CUE_COUNT> _buffers{};
    std::array<ALuint, VoicePool::VOICE_COUNT> _sources{};
    bool _loaded = false;
};

} // namespace platform
