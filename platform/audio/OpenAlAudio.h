#pragma once
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/VoicePool.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <array>
#include <string>

namespace platform {

// Plays the cues through OpenAL: OpenAL Soft on the desktop, the browser's Web Audio under the web
// build. One buffer per cue, one source per voice, all made when the device opens; playing
// allocates nothing.
//
// With no sound device, Open says so and nothing else is printed: unless the user has set
// ALSOFT_LOGLEVEL (to see the device's own messages), the library's log is turned off and what the
// sound libraries beneath it print on standard error while the device opens is dropped.
class OpenAlAudio final : public AudioBackEnd {
public:
    // An empty name opens the system's default output.
    explicit OpenAlAudio(std::string deviceName = {});
    ~OpenAlAudio() override;
    OpenAlAudio(const OpenAlAudio&) = delete;
    OpenAlAudio& operator=(const OpenAlAudio&) = delete;

    bool PlaysSound() const override { return true; }
    std::string Open(const CueBank* bank) override;
    void Play(size_t voice, SoundCue cue, float volume, float pitch) override;
    void Pause() override;
    void Resume() override;
    bool NeedsGesture() const override;
    void OnUserGesture() override;

    // The opened device's name (empty while closed).
    std::string DeviceName() const;

private:
    bool MakeCurrent() const;
    std::string Load(const CueBank& bank);
    void Close();

    std::string _deviceName;
    ALCdevice* _device = nullptr;
    ALCcontext* _context = nullptr;
    std::array<ALuint, SOUND_CUE_COUNT> _buffers{};
    std::array<ALuint, VoicePool::VOICE_COUNT> _sources{};
    bool _loaded = false;
};

} // namespace platform
