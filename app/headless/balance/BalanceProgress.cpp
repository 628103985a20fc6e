/*
 * Formats progress for two kinds of output: Update either rewrites one terminal line by way of a
 * carriage return or prints a line when a new percent step is reached. Once done reaches total,
 * later calls do nothing.
 */
#include "app/headless/balance/BalanceProgress.h"

#include <fmt/format.h>
#include <ostream>

namespace app {

namespace {

constexpr int BAR_WIDTH = 30;
constexpr int STEP_PERCENT = 5;

double Rate(size_t done, double wallSeconds) {
    return wallSeconds > 0.0 ? static_cast<double>(done) / wallSeconds : 0.0;
}

} // namespace

std::string BalanceProgress::Bar(size_t done, size_t total, double wallSeconds) {
    // An empty set of runs counts as complete, which also avoids dividing by zero.
    const double share = total > 0 ? static_cast<double>(done) / static_cast<double>(total) : 1.0;
    const int filled = static_cast<int>(share * BAR_WIDTH);
    return fmt::format("[{}{}] {:3.0f} %  {}/{} runs  {:.1f} runs/s",
                       std::string(static_cast<size_t>(filled), '#'),
                       std::string(static_cast<size_t>(BAR_WIDTH - filled), '.'), share * 100.0, done, total,
                       Rate(done, wallSeconds));
}

void BalanceProgress::Update(size_t done, size_t total, double wallSeconds) {
    if (_ended) return;
    const bool last = done >= total;
    if (_terminal) {
        _out << '\r' << _what << ' ' << Bar(done, total, wallSeconds) << (last ? "\n" : "") << std::flush;
    } else {
        // Integer division rounds down: 149 of 600 is 24 %, step 4, printed as 20 %. As _lastStep
        // starts at -1, the first call prints even at 0 %.
        const int step = total > 0 ? static_cast<int>(done * 100 / total) / STEP_PERCENT : 100 / STEP_PERCENT;
        if (step == _lastStep) return;
        _lastStep = step;
        _out << fmt::format("{} {:3d} % ({}/{} runs, {:.1f} runs/s)\n", _what, step * STEP_PERCENT, done,
                            total, Rate(done, wallSeconds))
             << std::flush;
    }
    _ended = last;
}

} // namespace app
