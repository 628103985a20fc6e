// Plays the web build in headless Chromium the way a phone would: the picture, touches on the
// canvas (and a mouse on a desktop page), a page that goes out of sight, and the save in
// localStorage across reloads.
//   node --test web.test.mjs     (BAKELINE_WEB_BUILD: the folder with index.html; BAKELINE_CHROMIUM: the browser)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { existsSync, mkdirSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { CHROMIUM_ARGS, findChromium } from "./chromium.mjs";
import { contrast, decodePng, luminances } from "./png.mjs";
import { serve } from "./serve.mjs";

const HERE = dirname(fileURLToPath(import.meta.url));
const BUILD = resolve(process.env.BAKELINE_WEB_BUILD ?? join(HERE, "../../build/web/app/web"));
const OUT = join(HERE, "out");
const SAVE_KEY = "bakeline.save";
// A phone-sized portrait page on a high-density screen, so the device pixel ratio is exercised.
const VIEWPORT = { width: 405, height: 720 };
const PIXEL_RATIO = 2;

const CHROMIUM = findChromium();
const MISSING = !CHROMIUM
  ? "no chromium on PATH (set BAKELINE_CHROMIUM)"
  : !existsSync(join(BUILD, "bakeline.js"))
    ? `no web build in ${BUILD} (tools/web-test.sh builds it)`
    : null;

let browser, server, url;

before(async () => {
  if (MISSING) return;
  ({ server, url } = await serve(BUILD));
  browser = await chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh page (its own storage) with its console kept; `prepare` runs in the page before the game.
async function openGame(prepare, prepareArg, viewport = VIEWPORT, pixelRatio = PIXEL_RATIO) {
  const context = await browser.newContext({ viewport, deviceScaleFactor: pixelRatio, hasTouch: true });
  if (prepare) await context.addInitScript(prepare, prepareArg);
  const page = await context.newPage();
  const console = [];
  page.on("console", (message) => console.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => console.push(`pageerror: ${error.message}`));
  await page.goto(url);
  await waitFor(page, "the game to run", (s) => s.frame > 10);
  const touch = await context.newCDPSession(page);
  return { context, page, console, touch };
}

function state(page) {
  return page.evaluate(() => Module.bakelineState());
}

// Polls the page's state until `check(state)` holds; fails with the last state seen.
async function waitFor(page, what, check, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  let last = null;
  for (;;) {
    last = await page.evaluate(() => (window.Module && Module.bakelineState ? Module.bakelineState() : null));
    if (last && check(last)) return last;
    if (Date.now() > end) assert.fail(`timed out waiting for ${what}; last state: ${JSON.stringify(last)}`);
    await page.waitForTimeout(100);
  }
}

// Touches go through the browser's input pipeline (hit testing, touch-action), as a finger's do.
async function touchAt(touch, type, x, y) {
  const touchPoints = type === "touchEnd" ? [] : [{ x, y, id: 1 }];
  await touch.send("Input.dispatchTouchEvent", { type, touchPoints });
}

async function tap(page, touch, button, timeoutMs = 30000) {
  const s = await waitFor(page, `the button ${button}`, (s) => s.taps[button] !== undefined, timeoutMs);
  const [x, y] = s.taps[button];
  await touchAt(touch, "touchStart", x, y);
  await page.waitForTimeout(80);
  await touchAt(touch, "touchEnd", x, y);
}

async function drag(page, touch, from, to, steps = 12) {
  await touchAt(touch, "touchStart", from[0], from[1]);
  for (let i = 1; i <= steps; ++i) {
    const f = i / steps;
    await touchAt(touch, "touchMove", from[0] + (to[0] - from[0]) * f, from[1] + (to[1] - from[1]) * f);
    await page.waitForTimeout(40);
  }
  await page.waitForTimeout(300);
  await touchAt(touch, "touchEnd", to[0], to[1]);
}

function storage(page) {
  return page.evaluate(() => Object.fromEntries(Object.keys(localStorage).map((k) => [k, localStorage.getItem(k)])));
}

function warnings(console) {
  return console.filter((line) => line.startsWith("warning:") || line.startsWith("error:"));
}

describe("the web build", { skip: MISSING ?? false }, () => {
  describe("a first visit, played by touch", () => {
    let game;
    before(async () => {
      game = await openGame();
    });
    after(async () => {
      await game?.context.close();
    });

    test("the start screen is drawn with its text", async () => {
      const s = await waitFor(game.page, "the start screen", (s) => s.state === "start" && s.taps.StartButton);
      assert.deepEqual(s.page.drawingBuffer, [VIEWPORT.width * PIXEL_RATIO, VIEWPORT.height * PIXEL_RATIO]);
      mkdirSync(OUT, { recursive: true });
      const shot = await game.page.screenshot({ path: join(OUT, "start-screen.png") });
      const picture = decodePng(shot);
      const all = luminances(picture, 0, 0, picture.width, picture.height);
      const distinct = new Set(all.map(Math.round)).size;
      assert.ok(distinct > 40, `the picture looks blank (${distinct} levels of brightness)`);
      // The start button's label: light letters on the button, so a wide spread of brightness.
      const [cx, cy] = s.taps.StartButton.map((v) => v * PIXEL_RATIO);
      const label = luminances(picture, cx - 150, cy - 30, 300, 60);
      const spread = Math.max(...label) - Math.min(...label);
      assert.ok(spread > 80, `no text contrast on the start button (brightness spread ${spread.toFixed(0)})`);
      assert.deepEqual(warnings(game.console), []);
    });

    test("a tap on the start button begins the run", async () => {
      await tap(game.page, game.touch, "StartButton");
      const s = await waitFor(game.page, "the run", (s) => s.state === "playing");
      assert.ok(s.screens.includes("play"), JSON.stringify(s.screens));
    });

    test("the first tap starts the page's sound and the game's cues reach it", async () => {
      const s = await waitFor(game.page, "the sound", (s) => s.audio.audible && s.audio.cuesPlayed > 0, 20000);
      assert.ok(s.audio.cuesPlayed > 0);
      const audioErrors = game.console.filter((line) => /audio|openal|\bAL\b/i.test(line) && /error|warn/i.test(line));
      assert.deepEqual(audioErrors, []);
    });

    test("dragging steers the character right and left while it runs on", async () => {
      const start = await state(game.page);
      const y = VIEWPORT.height * 0.7;
      await drag(game.page, game.touch, [VIEWPORT.width * 0.3, y], [VIEWPORT.width * 0.7, y]);
      const right = await state(game.page);
      await game.page.screenshot({ path: join(OUT, "running.png") });
      assert.ok(right.player[0] > start.player[0] + 0.3, `x ${start.player[0]} -> ${right.player[0]}`);
      await drag(game.page, game.touch, [VIEWPORT.width * 0.7, y], [VIEWPORT.width * 0.3, y]);
      const left = await state(game.page);
      assert.ok(left.player[0] < right.player[0] - 0.3, `x ${right.player[0]} -> ${left.player[0]}`);
      assert.ok(left.player[2] > start.player[2] + 1, `z ${start.player[2]} -> ${left.player[2]}`);
    });

    test("a hidden page stops the game and comes back without a jump", async () => {
      await game.page.evaluate(() => {
        window.setPageHidden = (hidden) => {
          Object.defineProperty(document, "hidden", { value: hidden, configurable: true });
          Object.defineProperty(document, "visibilityState", { value: hidden ? "hidden" : "visible", configurable: true });
          document.dispatchEvent(new Event("visibilitychange"));
        };
        window.setPageHidden(true);
      });
      const hidden = await waitFor(game.page, "the pause", (s) => s.page.paused);
      await game.page.waitForTimeout(1500);
      const later = await state(game.page);
      assert.equal(later.time, hidden.time, "the world went on while hidden");
      assert.equal(later.frame, hidden.frame);
      assert.ok(later.page.pausedFrames > hidden.page.pausedFrames, "the page stopped asking for frames");
      // Shown again: the first frame counts no time, whatever the clock says passed.
      await game.page.evaluate(() => window.setPageHidden(false));
      const back = await waitFor(game.page, "the game to go on", (s) => s.frame > later.frame + 3);
      assert.ok(!back.page.paused);
      assert.ok(back.page.resumeStep < 0.005, `the first frame after the pause stepped ${back.page.resumeStep} s`);
    });

    test("a finished level's wallet and level survive a reload", async () => {
      await tap(game.page, game.touch, "SellButton", 240000); // waits for the finish (slow on a 2-core CPU renderer)
      // What the claim pays is the level's money as the win screen shows it: nothing when a touch run
      // that went by real time lost its whole stack (it may, on a slow machine), never less.
      const win = await waitFor(game.page, "the win screen's claim", (s) => s.taps.GetButton !== undefined, 120000);
      const earned = Math.max(0, win.moneyOnLevelInt);
      await tap(game.page, game.touch, "GetButton");
      // The coins fly to the wallet for a second or so after the claim; the next level may show first.
      const claimed = await waitFor(game.page, "the next level with the payout landed",
        (s) => s.level === 1 && s.state === "start" && s.owed === 0);
      assert.equal(claimed.wallet, win.wallet + earned,
        `wallet ${win.wallet} + earned ${earned} -> ${claimed.wallet} (owed ${claimed.owed}, unclaimed ${claimed.unclaimed})`);
      const saved = JSON.parse((await storage(game.page))[SAVE_KEY]);
      assert.equal(saved.format, "bakeline-save");
      assert.equal(saved.entries["index-level"], 1);

      await game.page.reload();
      const reloaded = await waitFor(game.page, "the game after the reload", (s) => s.frame > 10);
      assert.equal(reloaded.level, 1);
      assert.equal(reloaded.wallet, claimed.wallet);
      assert.deepEqual(warnings(game.console), []);
    });
  });

  describe("a tall phone (390 x 844 at 3x), played by touch", () => {
    let game;
    before(async () => {
      game = await openGame(undefined, undefined, { width: 390, height: 844 }, 3);
    });
    after(async () => {
      await game?.context.close();
    });

    // Rectangles are [left, top, right, bottom] in CSS pixels.
    const meet = (a, b) => a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3];

    test("the wallet keeps to the top row, clear of the title", async () => {
      const s = await waitFor(game.page, "the start screen", (s) => s.state === "start" && s.rects?.Title);
      const { StartWallet: wallet, Title: title } = s.rects;
      assert.ok(wallet, JSON.stringify(s.rects));
      assert.ok(!meet(wallet, title), `wallet ${wallet} meets the title ${title}`);
      assert.ok(wallet[1] >= 0 && wallet[3] < title[1], `wallet ${wallet} is not above the title ${title}`);
      await game.page.screenshot({ path: join(OUT, "tall-start-screen.png") });

      await tap(game.page, game.touch, "ShopOpenButton");
      const shop = await waitFor(game.page, "the shop", (s) => s.rects.ShopTitle && s.taps.ShopCloseButton);
      assert.ok(!meet(shop.rects.ShopWallet, shop.rects.ShopTitle), JSON.stringify(shop.rects));
      await game.page.screenshot({ path: join(OUT, "tall-shop.png") });
      await tap(game.page, game.touch, "ShopCloseButton");
      await waitFor(game.page, "the start screen again", (s) => !s.rects.ShopTitle && s.taps.StartButton);
    });

    test("the steering hint reads against what is behind it", async () => {
      const s = await state(game.page);
      const hint = s.rects.SteerHint;
      assert.ok(hint, JSON.stringify(s.rects));
      const picture = decodePng(await game.page.screenshot());
      const [left, top, right, bottom] = hint.map((v) => v * 3);
      const ratio = contrast(picture, left + 12, top + 6, right - left - 24, bottom - top - 12);
      assert.ok(ratio >= 4.5, `the hint's contrast is ${ratio.toFixed(2)}:1`);
    });

    test("the pause button stops the run and resume goes on from there", async () => {
      await tap(game.page, game.touch, "StartButton");
      await waitFor(game.page, "the run", (s) => s.state === "playing" && s.time > 0.5);
      await tap(game.page, game.touch, "PauseButton");
      const paused = await waitFor(game.page, "the pause overlay", (s) => s.taps.ResumeButton !== undefined);
      await game.page.screenshot({ path: join(OUT, "tall-paused.png") });
      await game.page.waitForTimeout(1500);
      const later = await state(game.page);
      assert.ok(later.frame > paused.frame, "the page still draws while paused");
      assert.equal(later.time, paused.time, "the game's clock went on while paused");
      assert.deepEqual(later.player, paused.player);
      await tap(game.page, game.touch, "ResumeButton");
      const back = await waitFor(game.page, "the run to go on", (s) => s.time > paused.time);
      assert.ok(back.time - paused.time < 0.3, `the run jumped ${back.time - paused.time} s on the resume`);
      assert.ok(back.taps.ResumeButton === undefined && back.taps.PauseButton !== undefined);
      assert.deepEqual(warnings(game.console), []);
    });

    test("the win screen's title keeps clear of the wallet", async () => {
      await tap(game.page, game.touch, "SellButton", 240000); // waits for the finish
      const win = await waitFor(game.page, "the win screen", (s) => s.rects.WinTitle && s.taps.GetButton, 120000);
      const { Wallet: wallet, WinTitle: title } = win.rects;
      assert.ok(wallet, JSON.stringify(win.rects));
      assert.ok(!meet(wallet, title), `wallet ${wallet} meets the title ${title}`);
      assert.ok(wallet[1] >= 0 && wallet[3] < title[1], `wallet ${wallet} is not above the title ${title}`);
      await game.page.screenshot({ path: join(OUT, "tall-win-screen.png") });
    });
  });

  test("on a landscape desktop page the game is a portrait column played with the mouse", async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 });
    try {
      const page = await context.newPage();
      await page.goto(url);
      const s = await waitFor(page, "the start screen", (s) => s.state === "start" && s.taps.StartButton);
      const box = await page.locator("#canvas").boundingBox();
      assert.deepEqual([box.width, box.height], [405, 720]);
      assert.equal(box.x, (1280 - 405) / 2);
      assert.deepEqual(s.page.drawingBuffer, [405, 720]);
      const [x, y] = s.taps.StartButton;
      await page.mouse.click(box.x + x, box.y + y);
      const playing = await waitFor(page, "the run", (s) => s.state === "playing");
      // A drag that leaves the canvas keeps steering until the button is let go.
      // Pressed near the canvas's right edge, then moved only outside it.
      await page.mouse.move(box.x + box.width - 30, box.y + 500);
      await page.mouse.down();
      for (let i = 1; i <= 10; ++i) {
        await page.mouse.move(box.x + box.width + i * 20, box.y + 500);
        await page.waitForTimeout(40);
      }
      await page.waitForTimeout(300);
      await page.mouse.up();
      const steered = await state(page);
      assert.ok(steered.player[0] > playing.player[0] + 0.3, `x ${playing.player[0]} -> ${steered.player[0]}`);
    } finally {
      await context.close();
    }
  });

  describe("a save the game cannot use", () => {
    const OTHER = { "someone-else": "keep me", "bakeline-notes": "not ours either" };
    const cases = [
      {
        name: "text that is not JSON is copied aside and the game starts afresh",
        save: "{ this is not json",
        warning: /cannot be read \(it is not JSON\); copied it to 'bakeline\.save\.damaged-/,
        level: 0,
        copied: true,
      },
      {
        name: "another program's document is copied aside, not overwritten",
        save: JSON.stringify({ format: "other", entries: { "index-level": 5 } }),
        warning: /it is not a save of this game/,
        level: 0,
        copied: true,
      },
      {
        name: "an entry of an unknown kind is dropped, the rest is kept",
        save: JSON.stringify({ format: "bakeline-save", version: 1, entries: { "index-level": 2, Bogus: [1, 2] } }),
        warning: /dropped 'Bogus' holds \[1,2\]/,
        level: 2,
        copied: true,
      },
      {
        name: "storage that refuses to be read leaves a game without saving",
        save: null,
        blockStorage: true,
        warning: /the page's storage cannot be read \(SecurityError.*progress will not be saved/,
        level: 0,
        copied: false,
      },
    ];
    for (const c of cases) {
      test(c.name, async () => {
        const game = await openGame(
          ({ key, save, other, blockStorage }) => {
            if (blockStorage) {
              Object.defineProperty(window, "localStorage", {
                get() {
                  throw new DOMException("storage is off for this page", "SecurityError");
                },
              });
              return;
            }
            if (sessionStorage.getItem("prepared")) return;
            sessionStorage.setItem("prepared", "1");
            for (const [k, v] of Object.entries(other)) localStorage.setItem(k, v);
            localStorage.setItem(key, save);
          },
          { key: SAVE_KEY, save: c.save, other: OTHER, blockStorage: c.blockStorage ?? false },
        );
        try {
          const s = await waitFor(game.page, "the start screen", (s) => s.state === "start");
          assert.equal(s.level, c.level);
          const said = warnings(game.console).join("\n");
          assert.match(said, c.warning);
          if (c.blockStorage) return;
          const stored = await storage(game.page);
          for (const [k, v] of Object.entries(OTHER)) assert.equal(stored[k], v, `the page's key ${k}`);
          const aside = Object.keys(stored).filter((k) => k.startsWith(SAVE_KEY + ".damaged-"));
          assert.equal(aside.length, c.copied ? 1 : 0, JSON.stringify(Object.keys(stored)));
          if (c.copied) assert.equal(stored[aside[0]], c.save);
          assert.equal(JSON.parse(stored[SAVE_KEY]).format, "bakeline-save");
          // The next visit finds a sound save: no warning and no second copy.
          game.console.length = 0;
          await game.page.reload();
          await waitFor(game.page, "the start screen after the reload", (s) => s.state === "start" && s.frame > 10);
          assert.deepEqual(warnings(game.console), []);
          const again = Object.keys(await storage(game.page)).filter((k) => k.startsWith(SAVE_KEY + ".damaged-"));
          assert.deepEqual(again, aside);
        } finally {
          await game.context.close();
        }
      });
    }
  });
});
