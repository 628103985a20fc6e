/*
 * Counts contacts with the platform's own broad phase, split between a sweep for the movers and a
 * static index for the triggers. Step updates the movers in the sweep, then gathers the pairs of
 * both structures in one list whose size is the result.
 */
#include "bench/physics/FlatPass.h"

namespace bench {

namespace {

using Box = platform::SweepAndPrune::Box;

Box Around(const platform::Vec3& center, const platform::Vec3& half, uint32_t body, uint8_t flags) {
    Box box;
    box.min = center - half;
    box.max = center + half;
    box.body = body;
    box.flags = flags;
    return box;
}

} // namespace

FlatPass::FlatPass(const Workload& workload) : _workload(workload) {
    const platform::Vec3 moverHalf(Workload::MOVER_HALF);
    const platform::Vec3 triggerHalf(Workload::TRIGGER_HALF_X, Workload::TRIGGER_HALF_YZ,
                                     Workload::TRIGGER_HALF_YZ);
    uint32_t index = 0;
    for (const platform::Vec3& p : workload.MoverStart()) {
        // Movers get bodies from 1 upwards, and the triggers below all get 0.
        _boxes.push_back(Around(p, moverHalf, index + 1, Box::ACTIVE));
        _z.push_back(p.z);
        // The index runs on into the triggers: with 64 movers they take 0 to 63 and the first
        // trigger is 64.
        _sweep.Insert(index++, _boxes.back());
    }
    for (const platform::Vec3& c : workload.TriggerCenter())
        _statics.Stage(index++, Around(c, triggerHalf, 0, Box::ACTIVE | Box::TRIGGER));
    _statics.Commit();
}

size_t FlatPass::Step() {
    for (size_t i = 0; i < _boxes.size(); ++i) {
        Box& box = _boxes[i];
        const float z = _z[i] = _workload.Advance(_z[i]);
        // Movers travel along z only, so the x and y bounds from the constructor stay valid.
        box.min.z = z - Workload::MOVER_HALF;
        box.max.z = z + Workload::MOVER_HALF;
        _sweep.Update(static_cast<uint32_t>(i), box);
    }
    _pairs.clear();
    _sweep.FindPairs(_pairs);
    _sweep.ForEachMoving([this](uint32_t index, const platform::Vec3& min, const platform::Vec3& max,
                                bool trigger) { _statics.Query(index, min, max, trigger, _pairs); });
    return _pairs.size();
}

} // namespace bench
