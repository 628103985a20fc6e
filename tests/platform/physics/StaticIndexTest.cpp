/*
 * Tests the static box index by comparing it with a plain scan over the same entries. IndexModel
 * drives both sides: it stages, commits and removes random boxes in the index while keeping a map
 * of what should be there, then sends batches of probes and requires the same set of entries from
 * both. Each probe is also asked on its own, so the batched and single queries are held to one
 * answer. A smaller test empties an index and fills it again.
 */
#include "platform/physics/StaticIndex.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace platform {
namespace {

using Box = StaticIndex::Box;

// Bounds are inclusive on all three axes, so boxes that merely touch count as overlapping. The
// index is held to the same rule.
bool Overlap(const Box& a, const Vec3& min, const Vec3& max) {
    return a.min.x <= max.x && min.x <= a.max.x && a.min.y <= max.y && min.y <= a.max.y && a.min.z <= max.z &&
           min.z <= a.max.z;
}

// The index against a test of every entry, on boxes of every depth from none to most of the
// float range, far from the origin and close to it, while entries come and go in batches.
class IndexModel {
public:
    explicit IndexModel(uint32_t seed) : _rng(seed) {}

    void Run(int rounds) {
        for (int round = 0; round < rounds; ++round) {
            // Forty entries come and at most twenty-five go per round, so the index grows by 15 a
            // round and holds 450 after 30.
            for (int i = 0; i < 40; ++i)
                Add();
            _index.Commit();
            // Removal follows the commit on purpose of the order: the queries below run on an
            // index that has lost entries since it was last committed.
            for (int i = 0; i < 25 && !_live.empty(); ++i)
                Forget();
            ASSERT_EQ(_index.Size(), _live.size());
            for (int q = 0; q < 200; ++q) {
                Check(round, q);
                // A failed ASSERT returns only from the function it stands in, so Check's failure
                // has to be looked for here to stop the run.
                if (::testing::Test::HasFatalFailure()) return;
            }
        }
    }

private:
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(_rng); }
    bool Chance(float p) { return Uniform(0.0f, 1.0f) < p; }

    float Depth() {
        // One draw in eight each gives a flat box, a nearly endless one and a long one. The other
        // five give depths from 2^-12 to 2^4, spread evenly over the powers of two so that tiny
        // boxes are as common as large ones.
        switch (_rng() % 8) {
        case 0:
            return 0.0f;
        case 1:
            return 1e30f;
        case 2:
            return Uniform(100.0f, 5000.0f);
        default:
            return std::exp2(Uniform(-12.0f, 4.0f));
        }
    }

    float Start() {
        // Far from zero, floats are coarse: near -2.5e7 neighbouring values are 2 apart, so a
        // small depth added to such a start can vanish and leave the box flat.
        static constexpr float ORIGINS[] = {0.0f, -3000.0f, 1.0e6f, -2.5e7f};
        return ORIGINS[_rng() % 4] + Uniform(-50.0f, 50.0f);
    }

    Box RandomBox() {
        Box box;
        box.min = {Uniform(-3, 3), Uniform(-3, 3), Start()};
        box.max = box.min + Vec3(Uniform(0, 2), Uniform(0, 2), Depth());
        box.flags = Box::ACTIVE | (Chance(0.7f) ? Box::TRIGGER : 0);
        return box;
    }

    // Half the time under an index removed before.
    void Add() {
        uint32_t index = _next;
        if (!_freed.empty() && Chance(0.5f)) {
            index = _freed.back();
            _freed.pop_back();
        } else {
            ++_next;
        }
        const Box box = RandomBox();
        // The map and the index receive the same box under the same number; the comparison in
        // Check rests on the two staying in step.
        _live[index] = box;
        _index.Stage(index, box);
    }

    void Forget() {
        auto it = _live.begin();
        // The remainder needs a non-empty map, which the loop condition in Run ensures.
        std::advance(it, static_cast<long>(_rng() % _live.size()));
        _index.Remove(it->first);
        _freed.push_back(it->first);
        // Erasing comes last because the two lines above still read the key through the iterator.
        _live.erase(it);
    }

    // Random queries, and queries that only touch an entry at its start or its end.
    void Query(Vec3& min, Vec3& max) {
        min = {Uniform(-3, 3), Uniform(-3, 3), Start()};
        max = min + Vec3(Uniform(0, 1), Uniform(0, 1), Depth() * 0.5f);
        if (_live.empty() || Chance(0.5f)) return;
        auto it = _live.begin();
        std::advance(it, static_cast<long>(_rng() % _live.size()));
        const Box& e = it->second;
        // Taking x and y from the entry makes them overlap for certain, so the outcome for this
        // entry hangs on z alone.
        min.x = e.min.x;
        max.x = e.max.x;
        min.y = e.min.y;
        max.y = e.max.y;
        // Zero depth makes the query a flat plane lying exactly on the entry's start or end.
        const float depth = Chance(0.5f) ? 0.0f : Uniform(0.0f, 3.0f);
        if (Chance(0.5f)) {
            min.z = e.max.z; // touches the end
            max.z = min.z + depth;
        } else {
            max.z = e.min.z; // touches the start
            min.z = max.z - depth;
        }
        if (min.z > max.z) min.z = max.z;
    }

    // A batch of probes, mostly in the order of their starts as the sweep hands them over, now
    // and then shuffled; each must find exactly the entries it meets, whatever the others asked.
    void Check(int round, int q) {
        std::vector<StaticIndex::Probe> probes(1 + _rng() % 6);
        for (size_t k = 0; k < probes.size(); ++k) {
            StaticIndex::Probe& probe = probes[k];
            Query(probe.min, probe.max);
            // Numbered before sorting, so the number travels with the probe. After the sort it no
            // longer equals the position in the batch, and results are matched by it.
            probe.mover = static_cast<uint32_t>(k);
            probe.trigger = Chance(0.5f);
        }
        if (Chance(0.8f)) {
            std::sort(
                probes.begin(), probes.end(),
                [](const StaticIndex::Probe& a, const StaticIndex::Probe& b) { return a.min.z < b.min.z; });
        }
        std::vector<StaticIndex::Pair> pairs;
        _index.Query(probes, pairs);
        std::map<uint32_t, std::set<uint32_t>> found;
        for (const StaticIndex::Pair& p : pairs) {
            ASSERT_LT(p.a, probes.size());
            ASSERT_TRUE(found[p.a].insert(p.b).second) << "entry " << p.b << " reported twice";
        }
        for (const StaticIndex::Probe& probe : probes) {
            std::set<uint32_t> expected;
            // A pair counts only if at least one side is a trigger, so a solid probe must not be
            // given solid entries even where they overlap.
            for (const auto& [index, box] : _live)
                if ((probe.trigger || (box.flags & Box::TRIGGER) != 0) && Overlap(box, probe.min, probe.max))
                    expected.insert(index);
            // Looking up a probe that produced no pairs creates an empty set, which equals an
            // empty expectation.
            ASSERT_EQ(found[probe.mover], expected)
                << fmt::format("round {} query {} probe {}: z {} to {}, trigger {}", round, q, probe.mover,
                               probe.min.z, probe.max.z, probe.trigger);
            std::vector<StaticIndex::Pair> alone;
            // The single form must agree with the batch, which shows that neighbouring probes did
            // not influence the result.
            _index.Query(probe.mover, probe.min, probe.max, probe.trigger, alone);
            std::set<uint32_t> foundAlone;
            for (const StaticIndex::Pair& p : alone)
                ASSERT_TRUE(foundAlone.insert(p.b).second) << "entry " << p.b << " reported twice alone";
            ASSERT_EQ(foundAlone, expected)
                << fmt::format("round {} query {} probe {} alone", round, q, probe.mover);
        }
    }

    std::mt19937 _rng;
    StaticIndex _index;
    // An ordered map walks its keys in the same order on each run, so the random picks made from
    // it repeat for a given seed.
    std::map<uint32_t, Box> _live;
    std::vector<uint32_t> _freed;
    uint32_t _next = 0;
};

TEST(StaticIndexTest, FindsExactlyTheEntriesABoxMeets) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        IndexModel model(seed);
        model.Run(30);
        if (::testing::Test::HasFatalFailure()) {
            // The seed is added to the failure, since the messages from Check name only the round,
            // query and probe.
            ADD_FAILURE() << "seed " << seed;
            return;
        }
    }
}

TEST(StaticIndexTest, EmptiedAndFilledAgain) {
    StaticIndex index;
    Box box;
    box.max = Vec3(1.0f);
    box.flags = Box::ACTIVE | Box::TRIGGER;
    for (uint32_t i = 0; i < 10; ++i)
        index.Stage(i, box);
    index.Commit();
    for (uint32_t i = 0; i < 10; ++i)
        index.Remove(i); // compacts on the way
    EXPECT_EQ(index.Size(), 0u);
    std::vector<StaticIndex::Pair> pairs;
    // An index with all its entries removed must still accept a query and report nothing.
    index.Query({{Vec3(0.0f), Vec3(1.0f), 0, true}}, pairs);
    EXPECT_TRUE(pairs.empty());
    index.Stage(3, box); // an index used before
    index.Commit();
    // A single point inside the box, asked by a probe that is not a trigger: the entry's own
    // trigger flag is what makes the pair count.
    index.Query({{Vec3(0.5f), Vec3(0.5f), 0, false}}, pairs);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].b, 3u);
}

} // namespace
} // namespace platform
