#!/usr/bin/env python3
"""Instructions per frame of the densest level, frame by frame, counted by callgrind.

    tools/frame-costs.py [--bench build/release/bench/headless/bench_headless] [--out DIR]
                         [--keep] [--top N]

Runs the headless benchmark's densest-level pass once under callgrind with one dump per
`GameSession::Step` (the bot's turn between frames is left out), and prints the frames' median,
90th and 99th percentile and the ratio of the 99th to the median, then the mean inclusive cost
per frame of the main systems over the frames above 1.5x the median and over the frames near the
median, and the heaviest frames with what grew in them against a frame near the median. An
instruction count does not move with the machine's load, so a change's effect on the frames'
spread can be judged on a busy machine; the wall-clock figure stays the benchmark's own.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

SKIPPED_FRAMES = 50  # the level's first frames: the benchmark's warm-up, not play
SYSTEMS = [
    'GameSession::Step', 'PhysicsWorld::Step()', 'PhysicsWorld::RefreshBox', 'PhysicsWorld::FindStaticPairs',
    'SweepAndPrune::FindPairs', 'PhysicsWorld::Deliver', 'ParticleSystem::Spawn', 'ParticleSystem::Step',
    'World::Instantiate', 'World::RunDestruction', 'TweenManager::Tick', 'Stacker::HandleStackMovement',
    'LevelMoney::Set', 'UiSystem::Route', 'UiSystem::LayOut()', 'Transform::RefreshStale',
]
# Frames around the game's own work, which grow with whatever grew under them.
OUTER = ('PROGRAM', 'main', 'benchmark::', 'BM_', 'PlayDensest', 'libc_start', '0x0', 'AutoplayBot', 'TrackSight',
         'GameSession::Step', 'World::Step', 'PhysicsWorld::Step', 'PhysicsWorld::Deliver')
COST_LINE = re.compile(r'\s*([\d,]+)\s+\(\s*[\d.]+%\)\s+(.*)')
NAMED = re.compile(r'c?fn=\((\d+)\)(?: (.*))?')


def step_cost(path, wanted):
    """Inclusive instructions of the calls to `wanted` recorded in one callgrind dump."""
    names, total, calling, pending = {}, 0, False, False
    with open(path) as dump:
        for line in dump:
            if line.startswith('cfn=') or line.startswith('fn='):
                m = NAMED.match(line.strip())
                if m and m.group(2):
                    names[m.group(1)] = m.group(2)
                calling = line.startswith('cfn=') and m is not None and wanted in names.get(m.group(1), '')
            elif line.startswith('calls='):
                pending = calling
            elif pending:
                parts = line.split()
                if len(parts) >= 2:
                    total += int(parts[1])
                pending = calling = False
    return total


def inclusive(path):
    out = subprocess.run(['callgrind_annotate', '--inclusive=yes', '--threshold=100', path],
                         capture_output=True, text=True, check=True).stdout
    costs = {}
    for line in out.splitlines():
        m = COST_LINE.match(line)
        if m and "'2" not in m.group(2):
            name = re.sub(r'\s*\[.*', '', m.group(2)).split(':', 1)[-1]
            costs[name] = costs.get(name, 0) + int(m.group(1).replace(',', ''))
    return costs


def system_means(paths):
    sums = dict.fromkeys(SYSTEMS, 0)
    for path in paths:
        costs = inclusive(path)
        for system in SYSTEMS:
            sums[system] += max((c for n, c in costs.items() if system in n), default=0)
    return {s: sums[s] / max(1, len(paths)) for s in SYSTEMS}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--bench', default='build/release/bench/headless/bench_headless')
    parser.add_argument('--out', help='keep the dumps in this folder (made afresh)')
    parser.add_argument('--top', type=int, default=5, help='heaviest frames to break down')
    args = parser.parse_args()
    if shutil.which('valgrind') is None or shutil.which('callgrind_annotate') is None:
        sys.exit('frame-costs: valgrind (callgrind) is not installed')
    if not os.access(args.bench, os.X_OK):
        sys.exit(f'frame-costs: no benchmark at {args.bench} (build the release preset first)')
    out = args.out or tempfile.mkdtemp(prefix='bakeline-frames-')
    if args.out:
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)
    env = dict(os.environ, BAKELINE_BENCH_QUICK='1')
    run = subprocess.run(['valgrind', '--tool=callgrind', f'--callgrind-out-file={out}/cg.out',
                          '--dump-after=app::GameSession::Step*', args.bench,
                          '--benchmark_filter=BM_DensestLevelFrame'], env=env, capture_output=True, text=True)
    if run.returncode != 0:
        sys.exit(f'frame-costs: the benchmark failed under callgrind:\n{run.stderr[-2000:]}')
    dumps = sorted((f for f in os.listdir(out) if re.fullmatch(r'cg\.out\.\d+', f)),
                   key=lambda f: int(f.rsplit('.', 1)[1]))[SKIPPED_FRAMES:]
    if not dumps:
        sys.exit('frame-costs: callgrind wrote no per-frame dumps')
    costs = [(step_cost(os.path.join(out, f), 'GameSession::Step'), f) for f in dumps]
    ordered = sorted(c for c, _ in costs)
    n = len(ordered)
    median, p90, p99 = ordered[n // 2], ordered[int(n * 0.9)], ordered[int(n * 0.99)]
    heavy = [os.path.join(out, f) for c, f in costs if c > 1.5 * median]
    near = [os.path.join(out, f) for c, f in costs if 0.9 * median < c < 1.1 * median][:150]
    print(f'densest level, {n} frames: instructions per frame median {median:,}, p90 {p90:,}, '
          f'p99 {p99:,} ({p99 / median:.2f}x the median), max {ordered[-1]:,}; '
          f'{len(heavy)} frames above 1.5x the median')
    heavyMeans, nearMeans = system_means(heavy), system_means(near)
    print(f'\n{"mean per frame":<34}{"above 1.5x":>12}{"near median":>13}')
    for system in SYSTEMS:
        print(f'{system:<34}{heavyMeans[system]:>12,.0f}{nearMeans[system]:>13,.0f}')
    if near and args.top > 0:
        reference = inclusive(near[0])
        for cost, f in sorted(costs, reverse=True)[:args.top]:
            grown = inclusive(os.path.join(out, f))
            rows = sorted(((c - reference.get(k, 0), k) for k, c in grown.items()), reverse=True)
            rows = [r for r in rows if not any(o in r[1] for o in OUTER)][:8]
            print(f'\n{f} ({cost:,}): grown against {os.path.basename(near[0])}')
            for grew, name in rows:
                print(f'  {grew:>8,}  {name[:100]}')
    if not args.out:
        shutil.rmtree(out)


if __name__ == '__main__':
    main()
