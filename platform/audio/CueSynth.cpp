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
constexpr size_t RETUNE_SAMPLES = 8;

// A layer's level, sample by sample: a linear rise, an exponential fall, a short fade at the end.
class Envelope {
public:
    Envelope(const CueLayer& layer, size_t count)
        : _attack(std::max<size_t>(1, static_cast<size_t>(layer.attack * FS))),
          _fall(layer.decay > 0.0f ? std::exp(-1.0 / (layer.decay * FS)) : 1.0),
          _release(
              std::max<size_t>(1, static_cast<size_t>(std::min(RELEASE_SECONDS, layer.length * 0.25f) * FS))),
          _count(count) {}

    float Next() {
        double level = _i < _attack ? static_cast<double>(_i) / static_cast<double>(_attack) : _decayed;
        if (_i >= _attack) _decayed *= _fall;
        const size_t left = _count - _i;
        if (left < _release) level *= static_cast<double>(left) / static_cast<double>(_release);
        ++_i;
        return static_cast<float>(level);
    }

private:
    size_t _attack;
    double _fall;
    size_t _release;
    size_t _count;
    size_t _i = 0;
    double _decayed = 1.0;
};

// From -> to over the layer's length, exponentially, as the ear hears pitch.
class Glide {
public:
    Glide(const CueLayer& layer, size_t count)
        : _value(layer.from), _step(std::pow(static_cast<double>(layer.to) / layer.from,
                                             1.0 / static_cast<double>(std::max<size_t>(1, count)))) {}
    float Next() {
        const auto value = static_cast<float>(_value);
        _value *= _step;
        return value;
    }

private:
    double _value;
    double _step;
};

// A zero-delay-feedback state-variable filter: stays stable however fast its frequency sweeps.
// Band-pass with unit gain at the centre when q > 0, otherwise a gentle low-pass.
class SweptFilter {
public:
    explicit SweptFilter(float q) : _q(q), _k(q > 0.0f ? 1.0 / q : std::sqrt(2.0)) {}

    void Tune(float frequency) {
        const double g = std::tan(PI * std::min(frequency, FS * HIGHEST_PARTIAL) / FS);
        _a1 = 1.0 / (1.0 + g * (g + _k));
        _a2 = g * _a1;
        _a3 = g * _a2;
    }
    float Process(float in) {
        const double v3 = in - _ic2;
        const double band = _a1 * _ic1 + _a2 * v3;
        const double low = _ic2 + _a2 * _ic1 + _a3 * v3;
        _ic1 = 2.0 * band - _ic1;
        _ic2 = 2.0 * low - _ic2;
        return static_cast<float>(_q > 0.0f ? band * _k : low);
    }

private:
    float _q;
    double _k;
    double _a1 = 0.0, _a2 = 0.0, _a3 = 0.0;
    double _ic1 = 0.0, _ic2 = 0.0;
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
    for (int k = 1; k <= harmonics && static_cast<float>(k) * frequency < FS * HIGHEST_PARTIAL; ++k) {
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
    Envelope envelope(layer, count);
    Glide glide(layer, count);
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const float frequency = glide.Next();
        const float value = layer.wave == CueWave::Sine ? static_cast<float>(std::sin(2.0 * PI * phase))
                                                        : Additive(layer.wave, phase, frequency);
        out[i] += layer.gain * envelope.Next() * value;
        phase += frequency / FS;
        phase -= std::floor(phase);
    }
}

void AddNoise(const CueLayer& layer, uint32_t seed, float* out, size_t count) {
    Random noise(seed);
    Envelope envelope(layer, count);
    Glide glide(layer, count);
    SweptFilter filter(layer.q);
    const auto grain = static_cast<size_t>(GRAIN_SECONDS * FS);
    float grainLevel = 1.0f;
    for (size_t i = 0; i < count; ++i) {
        const float frequency = glide.Next();
        // The band moves slowly against the sample rate: retuning every few samples is enough.
        if (i % RETUNE_SAMPLES == 0) filter.Tune(frequency);
        if (layer.wave == CueWave::Crackle && i % grain == 0) {
            const float u = noise.Value();
            grainLevel = u * u * u;
        }
        const float white = noise.Range(-1.0f, 1.0f) * grainLevel;
        out[i] += layer.gain * envelope.Next() * filter.Process(white);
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
