#include "platform/audio/CueSynth.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr float FS = static_cast<float>(CueSynth::SAMPLE_RATE);
// Every layer ends with a short fade, so that no layer stops on a click.
constexpr float RELEASE_SECONDS = 0.010f;
// A crackle changes its loudness this often: short enough to sound like grit, not like a tremolo.
constexpr float GRAIN_SECONDS = 0.003f;
// Harmonics of the additive tones; those above this share of the sample rate are left out (they would
// fold back as inharmonic whistles).
constexpr int BRASS_HARMONICS = 8;
constexpr int TRIANGLE_HARMONICS = 9;
constexpr float HIGHEST_PARTIAL = 0.45f;
constexpr uint32_t NOISE_SEED = 0x5EED0000u;

float Envelope(const CueLayer& layer, float t) {
    float level = 1.0f;
    if (t < layer.attack) {
        level = t / layer.attack;
    } else if (layer.decay > 0.0f) {
        level = std::exp(-(t - layer.attack) / layer.decay);
    }
    const float release = std::min(RELEASE_SECONDS, layer.length * 0.25f);
    const float left = layer.length - t;
    if (left < release) level *= std::max(0.0f, left / release);
    return level;
}

// From -> to over the layer's length, exponentially, as the ear hears pitch.
float Sweep(const CueLayer& layer, float t) {
    return layer.from * std::pow(layer.to / layer.from, t / layer.length);
}

// A zero-delay-feedback state-variable filter: stays stable however fast its frequency sweeps.
class SweptFilter {
public:
    // Band-pass with unit gain at the centre when q > 0, otherwise a gentle low-pass.
    float Process(float in, float frequency, float q) {
        const double g = std::tan(PI * std::min(frequency, FS * HIGHEST_PARTIAL) / FS);
        const double k = q > 0.0f ? 1.0 / q : std::sqrt(2.0);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double v3 = in - _ic2;
        const double band = a1 * _ic1 + a2 * v3;
        const double low = _ic2 + a2 * _ic1 + a3 * v3;
        _ic1 = 2.0 * band - _ic1;
        _ic2 = 2.0 * low - _ic2;
        return static_cast<float>(q > 0.0f ? band * k : low);
    }

private:
    double _ic1 = 0.0;
    double _ic2 = 0.0;
};

// Tones are summed from their harmonics by the sine recurrence (one sine and one cosine a sample),
// so that none lies above what the sample rate can hold: a brass tone has every harmonic at 1/k,
// a triangle only the odd ones at 1/k^2 with alternating signs.
float Additive(CueWave wave, double phase, float frequency) {
    const double angle = 2.0 * PI * phase;
    const double twoCos = 2.0 * std::cos(angle);
    double previous = 0.0;
    double current = std::sin(angle);
    double sum = 0.0;
    const int harmonics = wave == CueWave::Brass ? BRASS_HARMONICS : TRIANGLE_HARMONICS;
    for (int k = 1; k <= harmonics && k * frequency < FS * HIGHEST_PARTIAL; ++k) {
        if (wave == CueWave::Brass) {
            sum += current / k;
        } else if (k % 2 == 1) {
            sum += (k % 4 == 1 ? 1.0 : -1.0) * current / (k * k);
        }
        const double next = twoCos * current - previous;
        previous = current;
        current = next;
    }
    return static_cast<float>(wave == CueWave::Brass ? sum * 0.5 : sum * 8.0 / (PI * PI));
}

void AddTone(const CueLayer& layer, float* out, size_t count) {
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / FS;
        const float frequency = Sweep(layer, t);
        const float value = layer.wave == CueWave::Sine ? static_cast<float>(std::sin(2.0 * PI * phase))
                                                        : Additive(layer.wave, phase, frequency);
        out[i] += layer.gain * Envelope(layer, t) * value;
        phase += frequency / FS;
        phase -= std::floor(phase);
    }
}

void AddNoise(const CueLayer& layer, uint32_t seed, float* out, size_t count) {
    Random noise(seed);
    SweptFilter filter;
    const auto grain = static_cast<size_t>(GRAIN_SECONDS * FS);
    float grainLevel = 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / FS;
        if (layer.wave == CueWave::Crackle && i % grain == 0) {
            const float u = noise.Value();
            grainLevel = u * u * u;
        }
        const float white = noise.Range(-1.0f, 1.0f) * grainLevel;
        out[i] += layer.gain * Envelope(layer, t) * filter.Process(white, Sweep(layer, t), layer.q);
    }
}

size_t Samples(float seconds) {
    return static_cast<size_t>(std::lround(seconds * FS));
}

} // namespace

std::vector<float> CueSynth::Mix(SoundCue cue) {
    std::vector<float> mix(Samples(CueRecipes::Length(cue)), 0.0f);
    const std::span<const CueLayer> all = CueRecipes::All();
    const std::span<const CueLayer> layers = CueRecipes::Layers(cue);
    const auto firstIndex = static_cast<uint32_t>(layers.data() - all.data());
    for (size_t i = 0; i < layers.size(); ++i) {
        const CueLayer& layer = layers[i];
        const size_t start = std::min(Samples(layer.at), mix.size());
        const size_t count = std::min(Samples(layer.length), mix.size() - start);
        if (layer.wave == CueWave::Noise || layer.wave == CueWave::Crackle) {
            AddNoise(layer, NOISE_SEED + firstIndex + static_cast<uint32_t>(i), mix.data() + start, count);
        } else {
            AddTone(layer, mix.data() + start, count);
        }
    }
    return mix;
}

std::vector<int16_t> CueSynth::Render(SoundCue cue) {
    const std::vector<float> mix = Mix(cue);
    float loudest = 0.0f;
    for (float v : mix)
        loudest = std::max(loudest, std::abs(v));
    const float scale = loudest > 0.0f ? CueRecipes::Peak(cue) / loudest * 32767.0f : 0.0f;
    std::vector<int16_t> pcm(mix.size());
    for (size_t i = 0; i < mix.size(); ++i) {
        const long value = std::lround(mix[i] * scale);
        pcm[i] = static_cast<int16_t>(std::clamp(value, -32767L, 32767L));
    }
    return pcm;
}

} // namespace platform
