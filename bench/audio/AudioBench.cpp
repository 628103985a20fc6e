// What the sound facility costs: synthesising every cue at start, and playing one.
#include "bench/audio/AudioReporter.h"
#include "bench/common/AllocationCounter.h"
#include "platform/audio/AudioFacility.h"
#include "platform/audio/CueBank.h"
#include "platform/audio/CueRecipes.h"
#include "platform/audio/CueSynth.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/Log.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <vector>

using namespace platform;

namespace {

// Cues played between two clearings of the record (it has room for them, so none allocates).
constexpr int BATCH = 200;

void BM_SynthesiseAllCues(benchmark::State& state) {
    size_t samples = 0;
    for (auto _ : state) {
        CueBank bank;
        samples = bank.TotalSamples();
        benchmark::DoNotOptimize(bank);
    }
    state.counters["items"] = static_cast<double>(samples);
}

// The floor: as many 16-bit samples, in as many buffers, each a plain sine from a phase step.
void BM_RawFill(benchmark::State& state) {
    std::vector<size_t> lengths;
    size_t samples = 0;
    for (size_t i = 0; i < SOUND_CUE_COUNT; ++i) {
        lengths.push_back(static_cast<size_t>(
            std::lround(CueRecipes::Length(static_cast<SoundCue>(i)) * CueSynth::SAMPLE_RATE)));
        samples += lengths.back();
    }
    for (auto _ : state) {
        std::vector<std::vector<int16_t>> buffers;
        for (size_t length : lengths) {
            std::vector<int16_t>& pcm = buffers.emplace_back(length);
            double phase = 0.0;
            for (int16_t& s : pcm) {
                s = static_cast<int16_t>(std::lround(std::sin(phase) * 16000.0));
                phase += 0.0627;
            }
        }
        benchmark::DoNotOptimize(buffers);
    }
    state.counters["items"] = static_cast<double>(samples);
}

void BM_PlayThroughFacility(benchmark::State& state) {
    MemoryStore store;
    Log log;
    log.SetEcho(false);
    auto backEnd = std::make_unique<RecordingAudio>();
    RecordingAudio& record = *backEnd;
    AudioFacility audio(std::move(backEnd), store);
    audio.Start(log);
    uint64_t allocations = 0;
    for (auto _ : state) {
        bench::AllocationScope scope;
        for (int i = 0; i < BATCH; ++i)
            audio.Play(static_cast<SoundCue>(i % SOUND_CUE_COUNT), 0.8f, 1.0f + 0.01f * (i % 20));
        allocations += scope.Count();
        (void)record.TakePlayed().size();
    }
    state.counters["items"] = BATCH;
    state.counters["allocs/item"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations() * BATCH);
}

// The same calls straight to the back end: what the facility adds is the setting, the clamps, the
// clock and the voice choice.
void BM_PlayOnBackEndAlone(benchmark::State& state) {
    RecordingAudio record;
    for (auto _ : state) {
        for (int i = 0; i < BATCH; ++i)
            record.Play(static_cast<size_t>(i % 16), static_cast<SoundCue>(i % SOUND_CUE_COUNT), 0.8f,
                        1.0f + 0.01f * (i % 20));
        (void)record.TakePlayed().size();
    }
    state.counters["items"] = BATCH;
}

} // namespace

BENCHMARK(BM_SynthesiseAllCues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RawFill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlayThroughFacility);
BENCHMARK(BM_PlayOnBackEndAlone);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::AudioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}
