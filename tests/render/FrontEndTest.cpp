// The two desktop tools run as a player or a script would run them.
#include "PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(BAKELINE_PLAY_PATH) && defined(BAKELINE_SHOT_PATH)

namespace {

// The exit code stays at -1 when the command could not be started or did not exit normally. The
// tests expect 0, 1 or 2, so such a run can't pass for a result.
struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome Execute(const std::string& command) {
    Outcome run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    // A line longer than 511 characters arrives in pieces, which the appending joins again.
    // Reading to the end before pclose also keeps the command from being cut off while it still
    // has output to write.
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string TempPng(const char* name) {
    // The process id keeps test runs going on at the same time from overwriting each other's
    // pictures. Within one process the callers must pass different names.
    return ::testing::TempDir() + name + std::to_string(::getpid()) + ".png";
}

// Distinct colours, coarsely: a blank or single-colour picture has a handful.
size_t Variety(const render::PixelBuffer& p) {
    std::vector<bool> seen(4096, false);
    size_t count = 0;
    for (size_t i = 0; i + 3 < p.Bytes().size(); i += 4) {
        // Four bits of each of red, green and blue make a 12-bit key, hence the 4096 flags. Bytes
        // 255, 128, 16 give 0xF81, which is 3969; alpha is ignored.
        const size_t key = (p.Bytes()[i] >> 4) << 8 | (p.Bytes()[i + 1] >> 4) << 4 | (p.Bytes()[i + 2] >> 4);
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

TEST(DesktopWindow, OpensUnderXvfbDrawsTheSceneAndQuits) {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string png = TempPng("bakeline_window_");
    // The X and GL libraries the window loads and unloads leave a few blocks that the leak checker
    // of a sanitizer build would count against the tool; our own code is leak-checked in process.
    const Outcome run = Execute(
        "ASAN_OPTIONS=detect_leaks=0 /usr/bin/xvfb-run -a -s '-screen 0 720x1280x24' " BAKELINE_PLAY_PATH
        " --frames 20 --screenshot " +
        png);
    // Stops here on failure, with the tool's output as the message, before a picture that may not
    // exist is opened.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const render::PixelBuffer picture = rendertest::LoadPng(png);
    std::remove(png.c_str());
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    EXPECT_GT(Variety(picture), 40u);
}

TEST(DesktopTools, BadOptionsAreNamedAndRefused) {
    struct Case {
        const char* tool;
        const char* arguments;
        const char* message;
    } cases[] = {{BAKELINE_SHOT_PATH, "--frames lots", "--frames expects a whole number"},
                 {BAKELINE_SHOT_PATH, "--size 100", "--size expects WIDTHxHEIGHT"},
                 {BAKELINE_SHOT_PATH, "--fog 1,2,3", "--fog expects r,g,b"},
                 {BAKELINE_SHOT_PATH, "--colour red", "unknown option --colour"},
                 {BAKELINE_SHOT_PATH, "--out", "--out needs a value"},
                 {BAKELINE_PLAY_PATH, "--frames -3", "--frames expects a whole number"}};
    for (const Case& c : cases) {
        const Outcome run = Execute(std::string(c.tool) + " " + c.arguments);
        // Code 2 stands for refused options; a picture that can't be written gives 1, as the next
        // test checks.
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
}

TEST(DesktopTools, TheShotToolWritesAPictureOfTheAskedSize) {
    const std::string png = TempPng("bakeline_shot_");
    const Outcome run = Execute(std::string(BAKELINE_SHOT_PATH) + " --frames 40 --size 180x320 --out " + png);
    // Only a failure that mentions EGL skips the test, as on a machine without a usable driver.
    // Other failures with code 1 still reach the assertion below and fail.
    if (run.exitCode == 1 && run.output.find("EGL") != std::string::npos) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("draw calls"), std::string::npos) << run.output;
    const render::PixelBuffer picture = rendertest::LoadPng(png);
    std::remove(png.c_str());
    EXPECT_EQ(picture.Width(), 180);
    EXPECT_EQ(picture.Height(), 320);
    EXPECT_GT(Variety(picture), 40u);

    // The options here are well formed, so the failure comes from the folder that doesn't exist,
    // and the message has to name the path.
    const Outcome bad =
        Execute(std::string(BAKELINE_SHOT_PATH) + " --frames 1 --size 32x32 --out /no/such/folder/x.png");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find("/no/such/folder/x.png"), std::string::npos) << bad.output;
}

} // namespace

#endif
