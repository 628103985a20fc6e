#include "platform/audio/OpenAlAudio.h"

#include "platform/audio/CueBank.h"
#include "platform/audio/CueSynth.h"

#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace platform {

namespace {

#ifndef __EMSCRIPTEN__
// Standard error pointed at /dev/null for as long as it lives (the device's libraries write there
// directly, not through anything we could hand a logger to).
class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        _saved = dup(STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (_saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStandardError() {
        if (_saved < 0) return;
        std::fflush(stderr);
        dup2(_saved, STDERR_FILENO);
        close(_saved);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int _saved = -1;
};
#endif

ALCdevice* OpenDevice(const std::string& name) {
    const char* deviceName = name.empty() ? nullptr : name.c_str();
#ifdef __EMSCRIPTEN__
    return alcOpenDevice(deviceName);
#else
    if (std::getenv("ALSOFT_LOGLEVEL") != nullptr) return alcOpenDevice(deviceName);
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    QuietStandardError quiet;
    return alcOpenDevice(deviceName);
#endif
}

} // namespace

OpenAlAudio::OpenAlAudio(std::string deviceName, bool startOnGesture)
    : _deviceName(std::move(deviceName)), _startOnGesture(startOnGesture) {}

OpenAlAudio::~OpenAlAudio() {
    Close();
}

std::string OpenAlAudio::Open(const CueBank* bank) {
    if (bank == nullptr) return "no cues to load";
    Close();
    _device = OpenDevice(_deviceName);
    if (_device == nullptr) {
        return _deviceName.empty() ? std::string("no sound device")
                                   : fmt::format("no sound device named \"{}\"", _deviceName);
    }
    if (_startOnGesture) {
        _waiting = std::make_unique<CueBank>(*bank);
        return {};
    }
    return StartOutput(*bank);
}

std::string OpenAlAudio::OnUserGesture() {
    if (_waiting == nullptr) return {};
    const std::unique_ptr<CueBank> bank = std::move(_waiting);
    std::string problem = StartOutput(*bank);
#ifdef __EMSCRIPTEN__
    // Made inside the gesture, the page's audio context runs; should a browser still hold it,
    // this is the moment it may be resumed.
    if (problem.empty()) {
        // (Written with == only: the preprocessor that carries this text splits ===.)
        EM_ASM({
            if (typeof AL == "undefined" || !AL.contexts) return;
            for (var id in AL.contexts) {
                var audioCtx = AL.contexts[id].audioCtx;
                if (audioCtx && audioCtx.state == "suspended") audioCtx.resume();
            }
        });
    }
#endif
    return problem;
}

std::string OpenAlAudio::StartOutput(const CueBank& bank) {
    _context = alcCreateContext(_device, nullptr);
    if (_context == nullptr) {
        const ALCenum error = alcGetError(_device);
        Close();
        return fmt::format("the sound device gave no context (error 0x{:x})", error);
    }
    std::string problem = Load(bank);
    if (!problem.empty()) Close();
    return problem;
}

std::string OpenAlAudio::Load(const CueBank& bank) {
    if (!MakeCurrent()) return "the sound device's context could not be made current";
    alGetError();
    alGenBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    alGenSources(static_cast<ALsizei>(_sources.size()), _sources.data());
    _loaded = true; // what was made is deleted at Close, even if not all of it was
    if (ALenum error = alGetError(); error != AL_NO_ERROR)
        return fmt::format("the sound device refused {} voices (error 0x{:x})", _sources.size(), error);
    for (size_t i = 0; i < _buffers.size(); ++i) {
        const std::span<const int16_t> samples = bank.Samples(static_cast<SoundCue>(i));
        alBufferData(_buffers[i], AL_FORMAT_MONO16, samples.data(),
                     static_cast<ALsizei>(samples.size_bytes()), CueSynth::SAMPLE_RATE);
    }
    // Every voice sounds from where the listener stands: the cues are not placed in the scene.
    for (ALuint source : _sources) {
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    }
    if (ALenum error = alGetError(); error != AL_NO_ERROR)
        return fmt::format("the sound device refused the cues (error 0x{:x})", error);
    return {};
}

void OpenAlAudio::Close() {
    if (_context != nullptr && MakeCurrent() && _loaded) {
        alSourceStopv(static_cast<ALsizei>(_sources.size()), _sources.data());
        alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
        alDeleteBuffers(static_cast<ALsizei>(_buffers.size()), _buffers.data());
    }
    _loaded = false;
    _waiting.reset();
    _sources = {};
    _buffers = {};
    if (_context != nullptr) {
        if (alcGetCurrentContext() == _context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(_context);
        _context = nullptr;
    }
    if (_device != nullptr) {
        alcCloseDevice(_device);
        _device = nullptr;
    }
}

// Several worlds may each have a device (tests do); the calls go to whichever context is current.
bool OpenAlAudio::MakeCurrent() const {
    if (_context == nullptr) return false;
    return alcGetCurrentContext() == _context || alcMakeContextCurrent(_context) == ALC_TRUE;
}

void OpenAlAudio::Play(size_t voice, SoundCue cue, float volume, float pitch) {
    const auto index = static_cast<size_t>(cue);
    if (!_loaded || voice >= _sources.size() || index >= _buffers.size() || !MakeCurrent()) return;
    const ALuint source = _sources[voice];
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, static_cast<ALint>(_buffers[index]));
    alSourcef(source, AL_GAIN, volume);
    alSourcef(source, AL_PITCH, pitch);
    alSourcePlay(source);
}

// Only the voices in the state named: pausing a stopped voice is harmless, but playing one again
// at Resume would start its cue over.
void OpenAlAudio::Pause() {
    if (!_loaded || !MakeCurrent()) return;
    for (ALuint source : _sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(source);
    }
}

void OpenAlAudio::Resume() {
    if (!_loaded || !MakeCurrent()) return;
    for (ALuint source : _sources) {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(source);
    }
}

std::string OpenAlAudio::DeviceName() const {
    if (_device == nullptr) return {};
    const ALCchar* name = alcGetString(_device, ALC_DEVICE_SPECIFIER);
    return name != nullptr ? std::string(name) : std::string();
}

} // namespace platform
