#pragma once
#include <cstddef>
#include <iosfwd>
#include <string>

namespace app {

// How far the runs of a balance report have come: a bar redrawn in place on a terminal, and
// elsewhere (a log, a job array's output) a plain line at every 5 %.
class BalanceProgress {
public:
    BalanceProgress(std::ostream& out, bool terminal, std::string what)
        : _out(out), _terminal(terminal), _what(std::move(what)) {}

    void Update(size_t done, size_t total, double wallSeconds);

    // "[#####...............]  25 %  150/600 runs  48.2 runs/s"
    static std::string Bar(size_t done, size_t total, double wallSeconds);

private:
    std::ostream& _out;
    bool _terminal;
    std::string _what;
    int _lastStep = -1;
    bool _ended = false;
};

} // namespace app
