/*
 * Measures the synthesised cues themselves, with no audio device: their length, loudness, clean
 * edges, distinctness, repeatability and a round trip through WAV files. Each test builds a cue
 * bank and walks over all cues by index. The samples are turned into floats where levels or
 * spectra are measured, and compared as 16-bit integers where they must match exactly.
 */
#include "platform/audio/CueBank.h"
#include "platform/audio/CueRecipes.h"
#include "platform/audio/CueSynth.h"
#include "tests/platform/audio/WavFile.h"
#include "tests/platform/store/TempDir.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr double FS = CueSynth::SAMPLE_RATE;

std::string NameOf(size_t i) {
    return std::string(SoundCueName(static_cast<SoundCue>(i)));
}

// Dividing by 32767 maps the largest positive sample to exactly 1.0, so peaks can be compared with
// the recipe's own scale.
std::vector<float> AsFloats(std::span<const int16_t> pcm) {
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        out[i] = pcm[i] / 32767.0f;
    return out;
}

// Windows overlap by three quarters, so a short burst is not missed by falling across a boundary.
// The window must be at least 4 samples, or the step becomes 0 and the loop never ends. A sound
// shorter than one window gives 0.
double LoudestWindowRms(const std::vector<float>& x, size_t window) {
    double best = 0.0;
    for (size_t start = 0; start + window <= x.size(); start += window / 4) {
        double sum = 0.0;
        for (size_t i = start; i < start + window; ++i)
            sum += double(x[i]) * x[i];
        best = std::max(best, std::sqrt(sum / double(window)));
    }
    return best;
}

// How a cue's energy spreads over pitch: Hann-windowed frames probed at log-spaced frequencies
// (80 Hz to 10 kHz), summed over the cue and normalised to 1.
std::vector<double> Spectrum(const std::vector<float>& x) {
    constexpr size_t FRAME = 1024;
    constexpr int BINS = 24;
    std::vector<double> power(BINS, 0.0);
    // The last frame may overhang the end by up to half its length, with the missing part taken as
    // silence. For 1500 samples the frames start at 0 and 512, while 1024 is too late. At least
    // 512 samples are needed for a first frame; without one the total is 0 and cannot be divided
    // by.
    for (size_t start = 0; start + FRAME <= x.size() + FRAME / 2; start += FRAME / 2) {
        for (int b = 0; b < BINS; ++b) {
            // Each probe lies about 1.23 times above the one before, from 80 Hz at b = 0 to 10 kHz
            // at b = 23.
            const double f = 80.0 * std::pow(10000.0 / 80.0, b / double(BINS - 1));
            double re = 0.0, im = 0.0;
            for (size_t i = 0; i < FRAME && start + i < x.size(); ++i) {
                const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * double(i) / FRAME);
                const double phase = 2.0 * M_PI * f * double(i) / FS;
                re += w * x[start + i] * std::cos(phase);
                im += w * x[start + i] * std::sin(phase);
            }
            power[b] += re * re + im * im;
        }
    }
    double total = 0.0;
    for (double p : power)
        total += p;
    // Dividing by the total removes loudness and length, so that two spectra differ only in shape.
    for (double& p : power)
        p /= total;
    return power;
}

TEST(CueSounds, EveryCueIsShortAudibleUnclippedAndEndsWithoutAClick) {
    const CueBank bank;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(NameOf(i));
        ASSERT_FALSE(CueRecipes::Layers(cue).empty());
        const std::vector<float> x = AsFloats(bank.Samples(cue));
        const double seconds = bank.Seconds(cue);
        EXPECT_GE(seconds, 0.03);
        EXPECT_LE(seconds, 1.5);
        EXPECT_NEAR(seconds, CueRecipes::Length(cue), 1.0 / FS);

        float peak = 0.0f;
        double mean = 0.0;
        for (float v : x) {
            peak = std::max(peak, std::abs(v));
            mean += v;
        }
        EXPECT_NEAR(peak, CueRecipes::Peak(cue), 1e-3f);
        EXPECT_LE(peak, 0.75f);
        // Loud enough to hear at full volume: the loudest 20 ms above -30 dB of full scale.
        EXPECT_GT(LoudestWindowRms(x, size_t(0.02 * FS)), std::pow(10.0, -30.0 / 20.0));
        EXPECT_LT(std::abs(mean / double(x.size())), 0.01); // no offset that would thump
        EXPECT_LT(std::abs(x.back()), 0.01f);
        EXPECT_LT(std::abs(x.front()), 0.05f);
    }
}

TEST(CueSounds, CuesDifferInSpectrumOrLength) {
    const CueBank bank;
    std::array<std::vector<double>, SOUND_CUE_COUNT> spectra;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i)
        spectra[i] = Spectrum(AsFloats(bank.Samples(static_cast<SoundCue>(i))));
    for (size_t a = 0; a < SOUND_CUE_COUNT; ++a) {
        for (size_t b = a + 1; b < SOUND_CUE_COUNT; ++b) {
            // The logarithm makes the length term depend on the ratio, whichever cue comes first.
            // A cue twice as long as another scores 0.69 and passes on length alone; cues of equal
            // length must differ by more than 0.5 in their spectra, where the sum can reach at
            // most 2.
            double distance = std::abs(
                std::log(bank.Seconds(static_cast<SoundCue>(a)) / bank.Seconds(static_cast<SoundCue>(b))));
            for (size_t k = 0; k < spectra[a].size(); ++k)
                distance += std::abs(spectra[a][k] - spectra[b][k]);
            EXPECT_GT(distance, 0.5) << NameOf(a) << " and " << NameOf(b) << " sound alike";
        }
    }
}

TEST(CueSounds, SynthesisIsTheSameEveryTime) {
    const CueBank first;
    const CueBank second;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(NameOf(i));
        // Passing both end iterators makes a difference in length fail too. Synthesis therefore
        // may not depend on the time or on a changing seed.
        EXPECT_TRUE(std::equal(first.Samples(cue).begin(), first.Samples(cue).end(),
                               second.Samples(cue).begin(), second.Samples(cue).end()));
    }
}

// Also the way to hear them: BAKELINE_CUE_WAV_DIR=some/folder keeps the files there.
TEST(CueSounds, EachCueWritesToAWavFileAndReadsBack) {
    TempDir temp;
    const char* keep = std::getenv("BAKELINE_CUE_WAV_DIR");
    const std::filesystem::path dir = keep != nullptr ? std::filesystem::path(keep) : temp.Path();
    std::filesystem::create_directories(dir);
    const CueBank bank;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(NameOf(i));
        const std::filesystem::path file = dir / (NameOf(i) + ".wav");
        ASSERT_TRUE(WriteWav(file, bank.Samples(cue), CueSynth::SAMPLE_RATE));
        const WavSound read = ReadWav(file);
        ASSERT_TRUE(read.error.empty()) << read.error;
        EXPECT_EQ(read.sampleRate, CueSynth::SAMPLE_RATE);
        ASSERT_EQ(read.mono.size(), bank.Samples(cue).size());
        // Every 97th sample is enough to show a shift or a wrong scale. The factor is 32768, not
        // the 32767 of AsFloats, because it has to undo the scaling of the WAV reader and give
        // back the exact integer.
        for (size_t s = 0; s < read.mono.size(); s += 97)
            ASSERT_EQ(std::lround(read.mono[s] * 32768.0f), bank.Samples(cue)[s]);
    }
}

} // namespace
