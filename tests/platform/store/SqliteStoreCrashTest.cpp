#include "platform/store/SqliteStore.h"
#include "tests/platform/store/TempDir.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 200;
// Every frame sets all of these to the frame number, and LABEL_KEY to its text.
const std::string FRAME_KEYS[] = {"index-level", "MoneyOnLevel", "000x-money-p-329104392909-exemple1",
                                  "BuyZone1",    "SliderValue",  "Value"};
const std::string LABEL_KEY = "label";

std::string Label(int32_t frame) {
    return "frame " + std::to_string(frame);
}

// The writer: plays frames until it is killed, acknowledging each frame once its flush returned.
[[noreturn]] void RunWriter(const fs::path& file, int ackFd) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    SqliteStoreOpening opened = OpenSqliteStore(file);
    if (!opened.store || !opened.warnings.empty()) ::_exit(2);
    Store& store = *opened.store;
    int32_t frame = store.GetInt(FRAME_KEYS[0]);
    for (;;) {
        ++frame;
        for (const std::string& key : FRAME_KEYS)
            store.SetInt(key, frame);
        store.SetString(LABEL_KEY, Label(frame));
        if (!store.Flush()) ::_exit(3);
        if (::write(ackFd, &frame, sizeof frame) != sizeof frame) ::_exit(4);
    }
}

// The last frame the writer acknowledged before it died, or `fallback` when it acknowledged none.
int32_t LastAcknowledged(int fd, int32_t fallback) {
    int32_t last = fallback;
    int32_t buffer[1024];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        // Each acknowledgement is one write below the pipe's atomic size, so reads hold whole ones.
        last = buffer[static_cast<size_t>(n) / sizeof(int32_t) - 1];
    }
    return last;
}

// Kills a writer at random moments, many times over, and checks after each kill that the file
// opens cleanly, holds every key of one frame (never a mix of two) and lost no acknowledged frame.
TEST(SqliteStoreCrash, KilledWriterNeverCorruptsOrLosesAnAcknowledgedFrame) {
    TempDir dir;
    const fs::path file = dir / "save.db";
    std::mt19937 random(20240607);
    int32_t committed = 0;
    int killedBeforeFirstFrame = 0, killedBeforeAcknowledging = 0;
    const auto started = std::chrono::steady_clock::now();

    for (int kill = 0; kill < KILLS; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(fds[0]);
            RunWriter(file, fds[1]);
        }
        ::close(fds[1]);
        // A quarter of the kills land while the writer is still opening the file.
        const unsigned range = random() % 4 == 0 ? 2000 : 20000;
        ::usleep(random() % range);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own with status " << WEXITSTATUS(status);
        const int32_t acknowledged = LastAcknowledged(fds[0], committed);
        ::close(fds[0]);

        SqliteStoreOpening opened = OpenSqliteStore(file);
        ASSERT_EQ(opened.error, "");
        ASSERT_TRUE(opened.warnings.empty()) << opened.warnings.front();
        const Store& store = *opened.store;
        const int32_t frame = store.GetInt(FRAME_KEYS[0]);
        if (frame == 0) {
            ASSERT_TRUE(store.Entries().empty());
        } else {
            for (const std::string& key : FRAME_KEYS)
                ASSERT_EQ(store.GetInt(key, -1), frame) << key;
            ASSERT_EQ(store.GetString(LABEL_KEY), Label(frame));
        }
        ASSERT_GE(frame, acknowledged);
        ASSERT_LE(frame, acknowledged + 1); // at most the one frame committed but not yet acknowledged
        killedBeforeFirstFrame += frame == committed;
        killedBeforeAcknowledging += frame == acknowledged + 1;
        committed = frame;
    }

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf(
        "%d kills in %.1f s: %d frames committed; %d kills before the writer's first frame, %d between "
        "a commit and its acknowledgement\n",
        KILLS, seconds, committed, killedBeforeFirstFrame, killedBeforeAcknowledging);
    EXPECT_GT(committed, KILLS); // most kills hit a writer in the middle of its frames
    for (const auto& entry : fs::directory_iterator(dir.Path()))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

} // namespace
