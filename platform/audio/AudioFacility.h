#pragma once
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/SoundCue.h"
#include "platform/audio/VoicePool.h"
#include "platform/store/Store.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform {

class Log;

// What the game plays sound through: Play(cue, volume, pitch). The cues are synthesised once, at
// Start; each play takes one of VOICE_COUNT voices (a finished one, else the oldest) and allocates
// nothing. Cues never touch the world's random stream or anything the game does.
//
// Nothing reaches the back end while the player has turned sound off (SOUND_KEY in the store: 1 on,
// 0 off, on when missing; read on every call, like the vibration setting), nor before Start, nor
// when the back end could not open. Cues asked for while silent (paused, hidden, or in a browser
// before the first gesture) are dropped, not queued: a late sound would belong to nothing.
class AudioFacility {
public:
    static constexpr const char* SOUND_KEY = "settings.sound";
    static constexpr float MIN_PITCH = 0.25f;
    static constexpr float MAX_PITCH = 4.0f;
    // Seconds on a steady clock (the voices' lengths are counted on it).
    using Clock = std::function<double()>;

    // The store must outlive the facility. An empty clock uses the steady clock.
    AudioFacility(std::unique_ptr<AudioBackEnd> backEnd, Store& store, Clock clock = {});

    // Synthesises the cues when the back end plays sound, and opens it. A back end that cannot
    // open (no sound device) gives one information line in the log and a silent game. Once only;
    // the log is kept for a device that starts later (at the first gesture) and must stay until then.
    void Start(Log& log);

    // volume is clamped to [0, 1] (not a number: silent); pitch to [MIN_PITCH, MAX_PITCH] (not a
    // number: 1), 1 playing the cue as made.
    void Play(SoundCue cue, float volume = 1.0f, float pitch = 1.0f);

    // The game's pause: sounding voices hold and go on at Resume.
    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    // The window is minimised or the page hidden: silent as in a pause, until shown again.
    void SetHidden(bool hidden);
    bool IsHidden() const { return _hidden; }
    // For the front ends' touch, click and key handlers, every time: in a browser the output can
    // only start from inside a gesture, so cues are dropped until the first one reaches here.
    void OnUserGesture();

    bool IsEnabled() const;
    void SetEnabled(bool enabled);
    // Whether a Play now reaches the back end.
    bool IsAudible() const;
    // Voices still sounding.
    size_t BusyVoices() const { return _voices.Busy(Now()); }
    // Cues that reached the back end since the start (what a page test can read).
    uint64_t CuesPlayed() const { return _cuesPlayed; }

    AudioBackEnd& BackEnd() { return *_backEnd; }

private:
    bool IsHeld() const { return _paused || _hidden; }
    void Hold(bool wasHeld);
    void SyncHold();
    void GiveUp(const std::string& problem);
    double Now() const;

    std::unique_ptr<AudioBackEnd> _backEnd;
    Store& _store;
    Clock _clock;
    const std::string _key = SOUND_KEY; // built once: looking it up then allocates nothing
    Log* _log = nullptr;
    std::array<float, SOUND_CUE_COUNT> _lengths{}; // seconds, from the recipes
    VoicePool _voices;
    bool _started = false;
    bool _open = false;
    bool _unlocked = false;
    bool _paused = false;
    bool _hidden = false;
    bool _backEndHeld = false; // what the back end was last told
    // The voices' clock stands still while held, so a held voice still has its time left after.
    double _heldSince = 0.0;
    double _heldTotal = 0.0;
    uint64_t _cuesPlayed = 0;
};

} // namespace platform
