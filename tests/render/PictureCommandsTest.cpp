// The picture front ends of `bakeline` run as a player or a script runs them: `shot`, `sim
// --screenshots` and the window of `play` (under Xvfb when present).
#include "PngFile.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#if defined(BAKELINE_PATH)

namespace {

struct Outcome {
    int exitCode = -1;
    std::string output;
};

Outcome Execute(const std::string& command) {
    Outcome run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[512];
    while (std::fgets(buffer, sizeof(buffer), pipe) != nullptr)
        run.output += buffer;
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Outcome Bakeline(const std::string& arguments) {
    return Execute(std::string(BAKELINE_PATH) + " " + arguments);
}

// A folder of its own per test, removed afterwards.
class Scratch {
public:
    explicit Scratch(const std::string& name)
        : _path(std::filesystem::temp_directory_path() /
                ("bakeline-pictures-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~Scratch() { std::filesystem::remove_all(_path); }
    std::string operator/(const std::string& name) const { return (_path / name).string(); }

private:
    std::filesystem::path _path;
};

// Where EGL cannot give a GLES 3 context the picture commands say so and exit 1.
bool CannotDraw(const Outcome& run) {
    return run.exitCode == 1 && run.output.find("cannot draw") != std::string::npos;
}

// Distinct colours, coarsely: a blank or single-colour picture has a handful.
size_t Variety(const render::PixelBuffer& p) {
    std::vector<bool> seen(4096, false);
    size_t count = 0;
    for (size_t i = 0; i + 3 < p.Bytes().size(); i += 4) {
        const size_t key = (p.Bytes()[i] >> 4) << 8 | (p.Bytes()[i + 1] >> 4) << 4 | (p.Bytes()[i + 2] >> 4);
        if (!seen[key]) {
            seen[key] = true;
            ++count;
        }
    }
    return count;
}

// The share of pixels whose colour differs clearly between two pictures of one size.
double Changed(const render::PixelBuffer& a, const render::PixelBuffer& b) {
    if (a.Bytes().size() != b.Bytes().size() || a.Empty()) return 0.0;
    size_t changed = 0;
    for (size_t i = 0; i + 3 < a.Bytes().size(); i += 4) {
        int difference = 0;
        for (size_t c = 0; c < 3; ++c)
            difference += std::abs(int(a.Bytes()[i + c]) - int(b.Bytes()[i + c]));
        if (difference > 48) ++changed;
    }
    return static_cast<double>(changed) / static_cast<double>(a.Bytes().size() / 4);
}

TEST(PictureCommands, ShotDrawsTheAskedLevelAtTheAskedTime) {
    const Scratch scratch("shot");
    struct Picture {
        const char* arguments;
        const char* state; // what the command reports the game was doing
        render::PixelBuffer picture;
    } pictures[] = {{"--level 3 --at 12", "playing", {}},
                    {"--level 3 --at 0.2", "start", {}},
                    {"--level 6 --at 12", "playing", {}}};
    for (Picture& p : pictures) {
        const std::string file = scratch / "shot.png";
        const Outcome run =
            Bakeline(std::string("shot ") + p.arguments + " --width 180 --height 320 " + file);
        if (CannotDraw(run)) GTEST_SKIP() << run.output;
        ASSERT_EQ(run.exitCode, 0) << p.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(p.state), std::string::npos) << p.arguments << ": " << run.output;
        p.picture = rendertest::LoadPng(file);
        ASSERT_EQ(p.picture.Width(), 180) << p.arguments;
        ASSERT_EQ(p.picture.Height(), 320) << p.arguments;
        EXPECT_GT(Variety(p.picture), 40u) << p.arguments << " looks blank";
    }
    // The run in progress is not the start screen, and another level is another picture.
    EXPECT_GT(Changed(pictures[0].picture, pictures[1].picture), 0.2);
    EXPECT_GT(Changed(pictures[0].picture, pictures[2].picture), 0.05);
}

TEST(PictureCommands, ScreenshotsOfATwoLevelRunShowEachMoment) {
    const Scratch scratch("sim");
    const std::string folder = scratch / "shots";
    const Outcome run = Bakeline("sim --autoplay --fresh --levels 2 --screenshots " + folder);
    if (CannotDraw(run)) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("wrote 10 pictures"), std::string::npos) << run.output;
    const char* moments[] = {"1-start", "2-run", "3-finish", "4-elevator", "5-win"};
    for (const char* level : {"level01", "level02"}) {
        std::vector<render::PixelBuffer> pictures;
        for (const char* moment : moments) {
            const std::string file = folder + "/" + level + "-" + moment + ".png";
            pictures.push_back(rendertest::LoadPng(file));
            const render::PixelBuffer& p = pictures.back();
            ASSERT_FALSE(p.Empty()) << file << " is missing or not a PNG";
            EXPECT_EQ(p.Width(), 540) << file;
            EXPECT_EQ(p.Height(), 960) << file;
            EXPECT_GT(Variety(p), 40u) << file << " looks blank";
        }
        // Each moment is another view: no two neighbours are the same picture.
        for (size_t i = 1; i < pictures.size(); ++i)
            EXPECT_GT(Changed(pictures[i - 1], pictures[i]), 0.05) << level << " " << moments[i];
        EXPECT_GT(Changed(pictures.front(), pictures.back()), 0.2)
            << level << ": the win screen is the start screen";
    }
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()),
        10);
}

TEST(PictureCommands, BadArgumentsAreNamedAndExitTwo) {
    const Scratch scratch("bad");
    const std::string blocker = scratch / "a-file";
    std::ofstream(blocker) << "in the way";
    const struct {
        std::string arguments;
        const char* message;
    } cases[] = {
        {"shot --level 0 --at 1 x.png", "--level 0"},
        {"shot --level 99 --at 1 x.png", "--level 99"},
        {"shot --level 1 --at -2 x.png", "--at"},
        {"shot --level 1 --at nan x.png", "--at"},
        {"shot --level 1 x.png", "--at is required"},
        {"shot --level 1 --at 1", "file is required"},
        {"shot --level 1 --at 1 --width 3 x.png", "--width"},
        {"shot --level 1 --at 1 /no/such/folder/x.png", "/no/such/folder"},
        {"sim --autoplay --fresh --screenshots " + blocker + "/below", "--screenshots"},
        {"sim --autoplay --fresh --screenshots " + blocker, "--screenshots"},
        {"play --frames 0", "--frames"},
        {"play --save /tmp/x --fresh", "excludes"},
    };
    for (const auto& c : cases) {
        const Outcome run = Bakeline(c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.arguments << ": " << run.output;
    }
}

TEST(PictureCommands, PlayWithoutADisplaySaysSoAndExitsOne) {
    const Outcome run =
        Execute("env -u DISPLAY -u WAYLAND_DISPLAY " BAKELINE_PATH " play --fresh --frames 5");
    EXPECT_EQ(run.exitCode, 1) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
}

TEST(PictureCommands, PlayOpensTheWindowUnderXvfbPlaysAFewFramesAndQuits) {
    if (::access("/usr/bin/xvfb-run", X_OK) != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const Scratch scratch("play");
    const std::string png = scratch / "window.png";
    // The X and GL libraries the window loads and unloads leave a few blocks that the leak checker
    // of a sanitizer build would count against the tool; our own code is leak-checked in process.
    const Outcome run =
        Execute("ASAN_OPTIONS=detect_leaks=0 /usr/bin/xvfb-run -a -s '-screen 0 720x1280x24' " BAKELINE_PATH
                " play --save " +
                (scratch / "save") + " --frames 30 --screenshot " + png);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const render::PixelBuffer picture = rendertest::LoadPng(png);
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    EXPECT_GT(Variety(picture), 40u);
    // It played on the save it was given, and left it on disk.
    EXPECT_TRUE(std::filesystem::exists(scratch / "save/save.db"));
}

} // namespace

#endif
