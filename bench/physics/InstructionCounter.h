#pragma once
#include <optional>
#include <string>

namespace bench {

// Instructions per step of one implementation, counted by running this benchmark program again
// under callgrind in its --callgrind mode: an exact and repeatable count, also on machines
// without hardware counters, for the goal that is stated in instructions.
class InstructionCounter {
public:
    // Whether valgrind can be run at all.
    static bool Available();
    // The command that counts, for a reader to run by hand.
    static std::string Command(const std::string& pass, int movers, int triggers, int steps);
    // Instructions per measured step, or nullopt with the reason in `why`.
    static std::optional<double> PerStep(const std::string& pass, int movers, int triggers, int steps,
                                         std::string& why);
};

} // namespace bench
