#pragma once
#include "platform/audio/AudioBackEnd.h"
#include "platform/audio/VoicePool.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Keeps every cue played, with its volume, pitch and voice, in order (tests, the driver's event
// list), and what each voice holds. Plays nothing and needs no PCM. Room for RESERVED cues is made
// up front, so recording them takes nothing from the heap either.
class RecordingAudio final : public AudioBackEnd {
public:
    struct Played {
        SoundCue cue = SoundCue::Pop;
        float volume = 1.0f;
        float pitch = 1.0f;
        size_t voice = 0;
    };
    static constexpr size_t RESERVED = 256;

    RecordingAudio();

    bool PlaysSound() const override { return false; }
    std::string Open(const CueBank* bank) override;
    void Play(size_t voice, SoundCue cue, float volume, float pitch) override;
    void Pause() override;
    void Resume() override;
    bool NeedsGesture() const override { return _needsGesture; }
    std::string OnUserGesture() override;

    // Cues played since the last call, oldest first; they leave the record.
    std::vector<Played> TakePlayed();
    // Cues played since the last TakePlayed, still kept.
    const std::vector<Played>& Recorded() const { return _played; }
    // The last cue each voice was given (empty for a voice never used).
    const std::array<std::optional<Played>, VoicePool::VOICE_COUNT>& Voices() const { return _voices; }

    bool IsOpen() const { return _open; }
    bool IsPaused() const { return _paused; }
    int Pauses() const { return _pauses; }
    int Resumes() const { return _resumes; }
    int Gestures() const { return _gestures; }

    // Stand-ins for a device: a failing open (reason given back by Open), a browser's gesture rule.
    void FailOpen(std::string reason) { _openError = std::move(reason); }
    void SetNeedsGesture(bool needs) { _needsGesture = needs; }

private:
    std::vector<Played> _played;
    std::array<std::optional<Played>, VoicePool::VOICE_COUNT> _voices{};
    std::string _openError;
    bool _needsGesture = false;
    bool _open = false;
    bool _paused = false;
    int _pauses = 0;
    int _resumes = 0;
    int _gestures = 0;
};

} // namespace platform
