#pragma once
#include <CLI/CLI.hpp>

namespace app {

// The check of a number option: a finite number from lo to hi. CLI11's own range check lets "nan"
// through (a NaN compares false with both ends), and "inf" or "1e400" read as infinities.
class FiniteRange : public CLI::Validator {
public:
    FiniteRange(double lo, double hi);
};

} // namespace app
