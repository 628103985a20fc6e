#pragma once
#include "platform/audio/SoundCue.h"

#include <cstddef>
#include <string>

namespace platform {

class CueBank;

// Where the sound facility's cues go: a device (OpenAL), nowhere, or a record. The facility picks
// the voice; a back end only plays what it is told on it.
class AudioBackEnd {
public:
    virtual ~AudioBackEnd() = default;

    // Whether Open needs the cues' PCM (one that records or drops cues does not, and the facility
    // then does not synthesise them).
    virtual bool PlaysSound() const = 0;
    // Gets ready to play; bank is null unless PlaysSound. Empty when ready, otherwise why it cannot
    // play (no sound device, ...): the facility says so once and stays silent.
    virtual std::string Open(const CueBank* bank) = 0;
    // Starts the cue on the voice from its beginning, cutting off what the voice was playing.
    // volume is in [0, 1], pitch in [AudioFacility::MIN_PITCH, MAX_PITCH] (2 = an octave up).
    virtual void Play(size_t voice, SoundCue cue, float volume, float pitch) = 0;
    // Every sounding voice holds where it is, until Resume.
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // Whether the output can only start from inside a player's gesture (a browser's audio context).
    virtual bool NeedsGesture() const { return false; }
    // Called from inside the handler of the first touch, click or key that counts. Empty when the
    // output runs, otherwise why it does not (as Open).
    virtual std::string OnUserGesture() { return {}; }
};

} // namespace platform
