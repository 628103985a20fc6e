/*
 * Builds a CLI11 validator that parses the text itself and answers with a message when it refuses
 * the number, or with an empty string when it accepts it; both ends belong to the range.
 */
#include "app/headless/cli/FiniteRange.h"

#include <cmath>
#include <fmt/format.h>

namespace app {

FiniteRange::FiniteRange(double lo, double hi) : CLI::Validator(fmt::format("NUMBER in [{} - {}]", lo, hi)) {
    func_ = [lo, hi](std::string& input) -> std::string {
        double value = 0.0;
        if (!CLI::detail::lexical_cast(input, value) || !std::isfinite(value))
            return fmt::format("Value {} is not a finite number (expected one from {} to {})", input, lo, hi);
        if (value < lo || value > hi) return fmt::format("Value {} not in range {} to {}", input, lo, hi);
        return {};
    };
}

} // namespace app
