#include "platform/audio/OpenAlAudio.h"

#include "platform/audio/AudioFacility.h"
#include "platform/core/Log.h"
#include "tests/platform/audio/WavFile.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;

namespace {

// OpenAL Soft reads its configuration once a process, when it is first used: every test here
// plays on its wave-file writer, set up before the first test runs. The writer renders in real
// time, one 1024-frame period at a time, into the file named in the configuration; it finishes
// the file when the device closes.
class WaveDevice final : public testing::Environment {
public:
    static std::filesystem::path Output() { return Folder() / "out.wav"; }

    void SetUp() override {
        std::filesystem::create_directories(Folder());
        const std::filesystem::path conf = Folder() / "alsoft.conf";
        std::ofstream(conf) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                            << "[wave]\nfile = " << Output().string() << "\n";
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
    }
    void TearDown() override { Remove(); }
    // For a process that ends before the environment is torn down (a death test's child).
    static void Remove() {
        std::error_code ec;
        std::filesystem::remove_all(Folder(), ec);
    }

private:
    static std::filesystem::path Folder() {
        return std::filesystem::temp_directory_path() / ("bakeline-audio-" + std::to_string(getpid()));
    }
};

[[maybe_unused]] testing::Environment* const WAVE_DEVICE = testing::AddGlobalTestEnvironment(new WaveDevice);

// The loudest 20 ms in [from, to) seconds of the file.
double LoudestRms(const WavSound& sound, double from, double to) {
    double loudest = 0.0;
    for (double t = from; t + 0.02 <= to; t += 0.005)
        loudest = std::max(loudest, WindowRms(sound, t, t + 0.02));
    return loudest;
}

constexpr double HEARD = 0.01;   // -40 dB of full scale
constexpr double SILENT = 0.001; // -60 dB: the writer's silence is far below

TEST(OpenAlAudio, TheWaveDeviceHearsCuesWherePlayedAndSilenceElsewhere) {
    MemoryStore store;
    Log log;
    log.SetEcho(false);
    double click = 0.0, fanfare = 0.0, pause = 0.0, resume = 0.0, end = 0.0;
    {
        AudioFacility audio(std::make_unique<OpenAlAudio>(), store);
        audio.Start(log);
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        ASSERT_TRUE(audio.IsAudible());
        // The writer's clock started when the device opened, a moment ago.
        const auto start = std::chrono::steady_clock::now();
        const auto at = [start](double seconds) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        click = at(0.20);
        audio.Play(SoundCue::ButtonClick);
        fanfare = at(0.60);
        audio.Play(SoundCue::WinFanfare);
        pause = at(0.85);
        audio.Pause();
        resume = at(1.20);
        audio.Resume();
        end = at(1.55);
    }
    const WavSound out = ReadWav(WaveDevice::Output());
    ASSERT_TRUE(out.error.empty()) << out.error;
    EXPECT_EQ(out.sampleRate, 44100);
    ASSERT_GE(static_cast<double>(out.mono.size()) / out.sampleRate, end - 0.1);

    // Windows keep clear of each event by a few mixing periods: the writer may mix late and then
    // catch up, which moves a cue by that much in the file.
    EXPECT_LT(LoudestRms(out, 0.0, click - 0.08), SILENT) << "before the click";
    EXPECT_GT(LoudestRms(out, click - 0.06, click + 0.12), HEARD) << "the click";
    EXPECT_LT(LoudestRms(out, click + 0.15, fanfare - 0.08), SILENT) << "after the click";
    EXPECT_GT(LoudestRms(out, fanfare, pause - 0.03), HEARD) << "the fanfare";
    EXPECT_LT(LoudestRms(out, pause + 0.08, resume - 0.08), SILENT) << "the pause";
    EXPECT_GT(LoudestRms(out, resume + 0.06, end - 0.05), HEARD) << "the fanfare going on";
}

// The browser's way, on the desktop's device: nothing plays before the first gesture, not even
// late, and the output starts inside it.
TEST(OpenAlAudio, StartedOnGestureTheOutputBeginsAtTheFirstGesture) {
    MemoryStore store;
    Log log;
    log.SetEcho(false);
    double pop = 0.0, end = 0.0;
    {
        AudioFacility audio(std::make_unique<OpenAlAudio>(std::string(), true), store);
        audio.Start(log);
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        EXPECT_FALSE(audio.IsAudible());
        audio.Play(SoundCue::Thud); // dropped
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        audio.OnUserGesture();
        ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
        ASSERT_TRUE(audio.IsAudible());
        const auto start = std::chrono::steady_clock::now();
        const auto at = [start](double seconds) {
            std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        };
        pop = at(0.15);
        audio.Play(SoundCue::Pop);
        end = at(0.45);
    }
    const WavSound out = ReadWav(WaveDevice::Output());
    ASSERT_TRUE(out.error.empty()) << out.error;
    EXPECT_LT(LoudestRms(out, 0.0, pop - 0.08), SILENT) << "before the pop";
    EXPECT_GT(LoudestRms(out, pop - 0.06, pop + 0.15), HEARD) << "the pop";
    EXPECT_LT(LoudestRms(out, pop + 0.2, end - 0.03), SILENT) << "after the pop";
}

TEST(OpenAlAudio, AMissingDeviceGivesOneLineAndASilentGame) {
    MemoryStore store;
    Log log;
    log.SetEcho(false);
    AudioFacility audio(std::make_unique<OpenAlAudio>("no such device"), store);
    audio.Start(log);
    EXPECT_FALSE(audio.IsAudible());
    audio.Play(SoundCue::Thud);
    audio.Pause();
    audio.Resume();
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Info);
    EXPECT_EQ(log.Lines()[0].text,
              "sound: no sound device named \"no such device\"; the game plays without sound");
}

// A machine without a sound card, as a server or CI has: the system's sound library complains on
// standard error when asked for its default device, and so would OpenAL Soft. Run in a process of
// its own, where OpenAL Soft starts afresh on the system's drivers (an empty ALSA configuration
// stands for a machine without a card).
TEST(OpenAlAudio, NoSoundCardPrintsNothingOnStandardError) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            setenv("ALSA_CONFIG_PATH", "/dev/null", 1);
            unsetenv("ALSOFT_CONF");
            unsetenv("ALSOFT_LOGLEVEL");
            MemoryStore store;
            Log log;
            log.SetEcho(false);
            AudioFacility audio(std::make_unique<OpenAlAudio>(), store);
            audio.Start(log);
            audio.Play(SoundCue::Pop);
            const bool oneLine =
                log.Lines().size() == 1 && log.Lines()[0].text.find("no sound device") != std::string::npos;
            WaveDevice::Remove();
            std::exit(oneLine && !audio.IsAudible() ? 0 : 1);
        },
        testing::ExitedWithCode(0), testing::IsEmpty());
}

} // namespace
