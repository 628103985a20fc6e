/*
 * Answers each call by noting it in members that can be read back afterwards; Play records a cue
 * even while closed or paused.
 */
#include "platform/audio/RecordingAudio.h"

namespace platform {

RecordingAudio::RecordingAudio() {
    _played.reserve(RESERVED);
}

std::string RecordingAudio::Open(const CueBank*) {
    // A reason set through FailOpen keeps this closed on each Open until an empty one replaces it.
    _open = _openError.empty();
    return _openError;
}

void RecordingAudio::Play(size_t voice, SoundCue cue, float volume, float pitch) {
    const Played played{cue, volume, pitch, voice};
    _played.push_back(played);
    // A voice number past the array still enters the record above; only its slot is skipped.
    if (voice < _voices.size()) _voices[voice] = played;
}

std::string RecordingAudio::OnUserGesture() {
    ++_gestures;
    return {};
}

void RecordingAudio::Pause() {
    _paused = true;
    ++_pauses;
}

void RecordingAudio::Resume() {
    _paused = false;
    ++_resumes;
}

// Copied out rather than moved, so the record keeps its room for the next cues.
std::vector<RecordingAudio::Played> RecordingAudio::TakePlayed() {
    std::vector<Played> taken(_played.begin(), _played.end());
    _played.clear();
    return taken;
}

} // namespace platform
