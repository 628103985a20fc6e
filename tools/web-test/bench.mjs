// The web build's figures: its download sizes, the time to the first drawn frame in headless
// Chromium on the loopback server (median of fresh loads, with the start's moments), and the
// ten-level bot run's wall time under node against the native build's.
//   node bench.mjs [--loads N] [--runs N]
//   (BAKELINE_WEB_BUILD: the page's folder; BAKELINE_NATIVE_FIGURES: the native bakeline_run_figures,
//    an optimised build for a fair ratio; BAKELINE_CHROMIUM: the browser)
import { execFile } from "node:child_process";
import { existsSync, readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";
import { CHROMIUM_ARGS, findChromium } from "./chromium.mjs";
import { serve } from "./serve.mjs";

const run = promisify(execFile);
const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, "../..");
const BUILD = resolve(process.env.BAKELINE_WEB_BUILD ?? join(ROOT, "build/web/app/web"));
const NATIVE = resolve(process.env.BAKELINE_NATIVE_FIGURES ?? join(ROOT, "build/release/app/web/bakeline_run_figures"));
const MOMENTS = ["bakeline-main", "bakeline-levels", "bakeline-context", "bakeline-scene", "bakeline-renderer"];

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  if (at < 0) return fallback;
  const value = Number(process.argv[at + 1]);
  if (!Number.isInteger(value) || value < 1) {
    console.error(`bench: ${name} takes a whole number above 0, got '${process.argv[at + 1]}'`);
    process.exit(2);
  }
  return value;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const mid = sorted.length >> 1;
  return sorted.length % 2 ? sorted[mid] : (sorted[mid - 1] + sorted[mid]) / 2;
}

function spread(values, digits = 0) {
  return `median ${median(values).toFixed(digits)} (${Math.min(...values).toFixed(digits)}-${Math.max(...values).toFixed(digits)})`;
}

function sizes() {
  console.log("sizes (raw / gzip -9, bytes):");
  for (const name of ["bakeline.wasm", "bakeline.js", "bakeline.data"]) {
    const bytes = readFileSync(join(BUILD, name));
    console.log(`  ${name.padEnd(14)} ${String(bytes.length).padStart(9)} / ${String(gzipSync(bytes, { level: 9 }).length).padStart(9)}`);
  }
}

// One fresh load (its own context: no cache, no compiled code kept): the moments of the start in
// milliseconds from the navigation.
async function load(browser, url) {
  const context = await browser.newContext({ viewport: { width: 405, height: 720 }, deviceScaleFactor: 2 });
  try {
    // The first frame is over when the first animation frame that finds the game running returns:
    // measured alike for every build, whether or not it marks its own moments.
    await context.addInitScript(() => {
      const request = window.requestAnimationFrame.bind(window);
      window.requestAnimationFrame = (callback) =>
        request((time) => {
          callback(time);
          if (window.Module && Module.bakelineGame && !performance.getEntriesByName(FIRST_FRAME).length)
            performance.mark(FIRST_FRAME);
        });
      const FIRST_FRAME = "page-first-frame";
    });
    const page = await context.newPage();
    await page.goto(url);
    await page.waitForFunction(() => performance.getEntriesByName("page-first-frame").length > 0, null, {
      timeout: 60000,
    });
    return await page.evaluate(() => {
      const moments = Object.fromEntries(performance.getEntriesByType("mark").map((m) => [m.name, m.startTime]));
      for (const r of performance.getEntriesByType("resource")) moments[r.name.split("/").pop()] = r.responseEnd;
      return moments;
    });
  } finally {
    await context.close();
  }
}

async function firstFrame(loads) {
  const chromiumPath = findChromium();
  if (!chromiumPath) throw new Error("no chromium on PATH (set BAKELINE_CHROMIUM)");
  const { server, url } = await serve(BUILD);
  const browser = await chromium.launch({ executablePath: chromiumPath, headless: true, args: CHROMIUM_ARGS });
  try {
    await load(browser, url); // the browser's own start-up is no part of a page's
    const marks = [];
    for (let i = 0; i < loads; ++i) marks.push(await load(browser, url));
    console.log(`time to the first frame over ${loads} loads (ms from navigation): ${spread(marks.map((m) => m["page-first-frame"]))}`);
    for (const file of ["bakeline.js", "bakeline.wasm", "bakeline.data"])
      console.log(`  ${file} received: ${spread(marks.map((m) => m[file]), 1)}`);
    if (marks.some((m) => m["bakeline-main"] === undefined)) return; // a build that marks no moments
    let before = null;
    for (const name of [...MOMENTS, "bakeline-first-frame"]) {
      const step = before ? marks.map((m) => m[name] - m[before]) : marks.map((m) => m[name]);
      console.log(`  ${before ? `${before} -> ${name}` : `navigation -> ${name}`}: ${spread(step, 1)}`);
      before = name;
    }
  } finally {
    await browser.close();
    server.close();
  }
}

async function wallSeconds(command, args) {
  const { stderr } = await run(command, args, { cwd: ROOT, maxBuffer: 64 << 20 });
  const wall = /^wall ([\d.]+) s/m.exec(stderr);
  if (!wall) throw new Error(`${command} printed no wall time: ${stderr}`);
  const again = [...stderr.matchAll(/^again \d+: wall ([\d.]+) s/gm)].map((m) => Number(m[1]));
  return { first: Number(wall[1]), again };
}

async function simulation(runs) {
  const web = join(BUILD, "bakeline_run_figures.js");
  const missing = [web, NATIVE].find((f) => !existsSync(f));
  if (missing) {
    console.log(`ten-level bot run: not timed, no ${missing} (cmake --build --preset web|release --target bakeline_run_figures)`);
    return;
  }
  // Each process plays the run three times on fresh sessions: the first run includes the wasm
  // engine's compiling of the hot code (a page's first seconds), the others are its steady speed.
  const REPEAT = "3";
  const native = [], node = [], nativeWarm = [], nodeWarm = [];
  for (let i = 0; i < runs; ++i) {
    const n = await wallSeconds(NATIVE, ["--repeat", REPEAT]);
    const w = await wallSeconds(process.execPath, ["--no-experimental-fetch", web, "--repeat", REPEAT]);
    native.push(n.first);
    node.push(w.first);
    nativeWarm.push(median(n.again));
    nodeWarm.push(median(w.again));
  }
  const ratios = node.map((n, i) => n / native[i]);
  const warmRatios = nodeWarm.map((n, i) => n / nativeWarm[i]);
  console.log(`ten-level bot run over ${runs} runs (s): native ${spread(native, 3)}, node ${spread(node, 3)}`);
  console.log(`  node / native, first run of a process (with the wasm engine's compiling): ${spread(ratios, 2)}`);
  console.log(`  the same run again in the process (median of 2): native ${spread(nativeWarm, 3)}, node ${spread(nodeWarm, 3)}`);
  console.log(`  node / native, warm: ${spread(warmRatios, 2)}`);
}

sizes();
await firstFrame(option("--loads", 10));
await simulation(option("--runs", 5));
