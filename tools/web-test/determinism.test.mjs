// The browser build's simulation against the desktop's: the ten-level bot run, reduced to printed
// figures (per level the progress line, its frames and a digest of the exact state after every
// frame), must come out the same from the wasm build under node and from the native build.
//   node --test determinism.test.mjs
//   (BAKELINE_WEB_FIGURES: the wasm build's bakeline_run_figures.js; BAKELINE_NATIVE_FIGURES: the native one)
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFile } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { promisify } from "node:util";

const run = promisify(execFile);
const HERE = dirname(fileURLToPath(import.meta.url));
const ROOT = resolve(HERE, "../..");
const WEB = resolve(process.env.BAKELINE_WEB_FIGURES ?? join(ROOT, "build/web/app/web/bakeline_run_figures.js"));
const NATIVE = resolve(process.env.BAKELINE_NATIVE_FIGURES ?? join(ROOT, "build/dev/app/web/bakeline_run_figures"));
const MISSING = [WEB, NATIVE].find((f) => !existsSync(f));

// The figures a build prints; standard error (its wall time) is not compared.
async function figures(command, args) {
  const { stdout } = await run(command, args, { cwd: ROOT, maxBuffer: 64 << 20 });
  return stdout.trimEnd().split("\n");
}

test(
  "the wasm build plays the ten-level bot run frame for frame as the native build",
  { skip: MISSING ? `no ${MISSING} (tools/web-test.sh builds both)` : false },
  async () => {
    const [native, web] = await Promise.all([
      figures(NATIVE, []),
      figures(process.execPath, ["--no-experimental-fetch", WEB]),
    ]);
    assert.match(native.at(-1), /^run: 10 levels, \d+ frames/);
    // Level by level, so a difference names the first level it shows in.
    for (let i = 0; i < Math.max(native.length, web.length); ++i) {
      assert.equal(web[i], native[i], `line ${i + 1} of the figures (bakeline_run_figures --trace finds the frame)`);
    }
  },
);
