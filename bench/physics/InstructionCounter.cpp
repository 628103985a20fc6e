/*
 * Measures instructions per step by starting this program again under callgrind and reading the
 * total from its output. PerStep runs the line that Command builds, so a reader who runs that line
 * by hand repeats the same measurement.
 */
#include "bench/physics/InstructionCounter.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <sys/wait.h>

namespace bench {

namespace {

// Resolved here because inside the started command /proc/self would mean another process. If the
// link cannot be read, the plain name is left for the shell to find.
std::string Self() {
    std::error_code error;
    const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("bench_physics") : path.string();
}

} // namespace

bool InstructionCounter::Available() {
    return std::system("valgrind --version > /dev/null 2>&1") == 0;
}

std::string InstructionCounter::Command(const std::string& pass, int movers, int triggers, int steps) {
    return fmt::format("valgrind --tool=callgrind --callgrind-out-file=/dev/null "
                       "--toggle-collect='*CallgrindMeasuredSteps*' '{}' --callgrind={},{},{} --steps={}",
                       Self(), pass, movers, triggers, steps);
}

std::optional<double> InstructionCounter::PerStep(const std::string& pass, int movers, int triggers,
                                                  int steps, std::string& why) {
    // The pipe carries only standard output, while valgrind reports on standard error.
    const std::string command = Command(pass, movers, triggers, steps) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        why = "could not start valgrind";
        return std::nullopt;
    }
    // callgrind ends with "==<pid>== Collected : <instructions>".
    std::optional<double> collected;
    std::string last;
    std::array<char, 512> line{};
    while (fgets(line.data(), static_cast<int>(line.size()), pipe) != nullptr) {
        last = line.data();
        const std::string_view text(line.data());
        const size_t at = text.find("Collected :");
        // 11 is the length of "Collected :"; strtod skips the blanks that follow.
        if (at != std::string_view::npos) collected = std::strtod(line.data() + at + 11, nullptr);
    }
    const int status = pclose(pipe);
    // A count from a run that failed, for example in its checked steps, is not used.
    if (status != 0 || !collected) {
        why = fmt::format("the counting run failed ({})", last.empty() ? "no output" : last);
        return std::nullopt;
    }
    return *collected / static_cast<double>(steps);
}

} // namespace bench
