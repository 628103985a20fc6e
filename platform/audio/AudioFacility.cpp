#include "platform/audio/AudioFacility.h"

#include "platform/audio/CueBank.h"
#include "platform/audio/CueRecipes.h"
#include "platform/core/Assert.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace platform {

namespace {

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

AudioFacility::AudioFacility(std::unique_ptr<AudioBackEnd> backEnd, Store& store, Clock clock)
    : _backEnd(std::move(backEnd)), _store(store), _clock(std::move(clock)) {
    BAKELINE_ASSERT(_backEnd != nullptr, "AudioFacility needs a back end");
    if (!_clock) _clock = SteadySeconds;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i)
        _lengths[i] = CueRecipes::Length(static_cast<SoundCue>(i));
}

void AudioFacility::Start(Log& log) {
    if (_started) return;
    _started = true;
    _log = &log;
    // The back end keeps its own copy of what it needs; the bank goes once it has opened.
    std::unique_ptr<CueBank> bank;
    if (_backEnd->PlaysSound()) bank = std::make_unique<CueBank>();
    const std::string problem = _backEnd->Open(bank.get());
    _open = problem.empty();
    _unlocked = !_backEnd->NeedsGesture();
    if (!_open) GiveUp(problem);
}

void AudioFacility::GiveUp(const std::string& problem) {
    _open = false;
    _log->Info("sound: " + problem + "; the game plays without sound");
}

void AudioFacility::Play(SoundCue cue, float volume, float pitch) {
    BAKELINE_ASSERT(static_cast<size_t>(cue) < SOUND_CUE_COUNT, "AudioFacility::Play: not a SoundCue");
    if (!IsAudible()) return;
    SyncHold();
    volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, MIN_PITCH, MAX_PITCH);
    const size_t voice = _voices.Take(Now(), _lengths[static_cast<size_t>(cue)] / pitch);
    _backEnd->Play(voice, cue, volume, pitch);
    ++_cuesPlayed;
}

void AudioFacility::Pause() {
    const bool wasHeld = IsHeld();
    _paused = true;
    Hold(wasHeld);
}

void AudioFacility::Resume() {
    const bool wasHeld = IsHeld();
    _paused = false;
    Hold(wasHeld);
}

void AudioFacility::SetHidden(bool hidden) {
    const bool wasHeld = IsHeld();
    _hidden = hidden;
    Hold(wasHeld);
}

void AudioFacility::Hold(bool wasHeld) {
    const bool held = IsHeld();
    if (held != wasHeld) {
        if (held) {
            _heldSince = _clock();
        } else {
            _heldTotal += _clock() - _heldSince;
        }
    }
    SyncHold();
}

// The back end learns of a pause or a resume only while sound is on; turning sound back on tells
// it what it missed.
void AudioFacility::SyncHold() {
    if (!_open || _backEndHeld == IsHeld() || !IsEnabled()) return;
    _backEndHeld = IsHeld();
    if (_backEndHeld) {
        _backEnd->Pause();
    } else {
        _backEnd->Resume();
    }
}

void AudioFacility::OnUserGesture() {
    if (_unlocked || !_open || !IsEnabled()) return;
    _unlocked = true;
    if (const std::string problem = _backEnd->OnUserGesture(); !problem.empty()) GiveUp(problem);
}

// Read from the store every time, so the setting is never stale (a reset of the store turns
// sound back on).
bool AudioFacility::IsEnabled() const {
    return _store.GetInt(_key, 1) != 0;
}

void AudioFacility::SetEnabled(bool enabled) {
    _store.SetInt(_key, enabled ? 1 : 0);
    SyncHold();
}

bool AudioFacility::IsAudible() const {
    return _open && _unlocked && !IsHeld() && IsEnabled();
}

double AudioFacility::Now() const {
    return (IsHeld() ? _heldSince : _clock()) - _heldTotal;
}

} // namespace platform
