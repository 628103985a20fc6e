#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"
#include "platform/physics/SweepAndPrune.h"

#include <vector>

namespace bench {

// Ours without the scene: the sort-and-sweep alone over flat boxes (movers first, then triggers).
// All boxes are axis-aligned, so the pairs it finds are the contacts.
class FlatPass final : public ContactPass {
public:
    explicit FlatPass(const Workload& workload);
    size_t Step() override;

private:
    const Workload& _workload;
    platform::SweepAndPrune _sweep;
    std::vector<platform::SweepAndPrune::Box> _boxes;
    std::vector<platform::SweepAndPrune::Pair> _pairs;
    std::vector<float> _z; // of the movers
};

} // namespace bench
