#pragma once
#include "bench/physics/ContactPass.h"
#include "bench/physics/Workload.h"
#include "platform/physics/StaticIndex.h"
#include "platform/physics/SweepAndPrune.h"

#include <vector>

namespace bench {

// Ours without the scene: the broad phase alone over flat boxes, laid out as the physics lays
// them out once the level has settled: the movers in the sort-and-sweep, the triggers in the
// static index, which each mover queries. All boxes are axis-aligned, so the pairs it finds are
// the contacts.
class FlatPass final : public ContactPass {
public:
    explicit FlatPass(const Workload& workload);
    size_t Step() override;

private:
    const Workload& _workload;
    platform::SweepAndPrune _sweep;
    platform::StaticIndex _statics;
    std::vector<platform::SweepAndPrune::Box> _boxes; // of the movers
    std::vector<platform::SweepAndPrune::Pair> _pairs;
    std::vector<float> _z; // of the movers
};

} // namespace bench
