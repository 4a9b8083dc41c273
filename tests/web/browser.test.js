// The web build in Debian's chromium (headless, WebGL 2 on SwiftShader), driven by
// puppeteer-core: the page loads and reaches Level_1, a real tap presses Play, a real
// drag throws, progress survives a restart of the browser, a seed with a script replays
// identically, a dense screen gets a canvas of its own pixels; the loading screen and the
// page's icons are the game's own. Run by scripts/test-web.
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("fs");
const os = require("os");
const path = require("path");
const zlib = require("zlib");
const { createRequire } = require("module");
const { readPng } = require("./png");

const root = path.resolve(__dirname, "..", "..");
const webDir = process.env.GRABDASH_WEB_DIR || path.join(root, "build", "web");
const outDir = process.env.GRABDASH_WEB_TEST_DIR || path.join(root, "build", "web-test");
const puppeteer = createRequire(path.join(outDir, "node_modules", "index.js"))("puppeteer-core");
const { serve } = require(path.join(root, "scripts", "serve-web"));

const phone = { width: 390, height: 844, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const slow = 120000;
let server, address;
const profiles = [];

before(async () => {
  await new Promise((resolve) => { server = serve(webDir, 0, (_, a) => { address = a; resolve(); }); });
});
after(() => {
  server.close();
  for (const p of profiles) fs.rmSync(p, { recursive: true, force: true });
});

function newProfile() {
  const p = fs.mkdtempSync(path.join(os.tmpdir(), "grabdash-chromium-"));
  profiles.push(p);
  return p;
}

async function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=user-gesture-required", ...extraArgs],
  });
}

// Opens the page with `query`; fails the test on a page error or an error shown on the page.
async function open(browser, query = "", viewport = phone) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.problems = problems;
  await page.goto(address + query, { waitUntil: "load" });
  return page;
}

const state = (page, objects = false) => page.evaluate((o) => window.grabdash.state(o), objects);

async function waitFor(page, what, fn, arg) {
  try {
    await page.waitForFunction(fn, { timeout: slow, polling: 100 }, arg);
  } catch (e) {
    const s = await page.evaluate(() => ({ error: window.grabdash.error, state: window.grabdash.state(false) }));
    throw new Error(`waiting for ${what}: ${e.message}; page: ${JSON.stringify(s)}; errors: ${page.problems}`);
  }
}

const inScene = (page, name) =>
  waitFor(page, `scene ${name}`, (n) => { const s = window.grabdash.state(false); return s && s.scene === n; }, name);

async function centreOf(page, name) {
  const c = await page.evaluate((n) => window.grabdash.centreOf(n), name);
  assert.ok(c, `${name} is on screen`);
  return c;
}

// A screenshot of the page (kept in the test folder as `file`) shows a drawn level, not
// a blank canvas or the loading screen.
async function assertShowsLevel(page, file) {
  const shot = path.join(outDir, file);
  await page.screenshot({ path: shot });
  const { width, height, pixels } = readPng(fs.readFileSync(shot));
  const colours = new Set();
  let splash = 0;
  for (let i = 0; i < width * height * 4; i += 4) {
    colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
    if (pixels[i] === 0x1b && pixels[i + 1] === 0x1f && pixels[i + 2] === 0x5a) ++splash;
  }
  assert.ok(colours.size > 100, `a drawn level has many colours, ${file} has ${colours.size}`);
  assert.ok(splash < width * height / 4, `the loading screen has gone from ${file}`);
}

test("the page plays Level_1 with touch: Play, a drag, a throw; the canvas shows the level", { timeout: slow * 3 }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await open(browser);
    await inScene(page, "Level_1");
    const timing = await page.evaluate(() => ({
      firstFrame: window.grabdash.firstFrameAt,
      loaded: performance.getEntriesByType("navigation")[0].loadEventEnd,
    }));
    console.log(`first frame ${timing.firstFrame.toFixed(0)} ms after navigation, ` +
                `${(timing.firstFrame - timing.loaded).toFixed(0)} ms after the load event`);
    assert.equal((await state(page)).game.gameState, 0, "Start before Play");

    const play = await centreOf(page, "PlayButton");
    await page.touchscreen.tap(play.x, play.y);
    await waitFor(page, "Running after the Play tap", () => { const s = window.grabdash.state(false); return s && s.game.gameState === 1; });
    await waitFor(page, "the sound started by the tap", () => window.grabdash.audioState() === "running");

    const ropeOut = () => window.grabdash.state(true).objects.some((o) => o.path.endsWith("/RopeRoot") && o.active);
    assert.equal(await page.evaluate(ropeOut), false, "no rope out before the throw");
    // Drag up and a little to the right from the middle, then let go.
    await page.touchscreen.touchStart(195, 560);
    for (let i = 1; i <= 10; ++i) {
      await page.touchscreen.touchMove(195 + 4 * i, 560 - 12 * i);
      await new Promise((r) => setTimeout(r, 30));
    }
    await page.touchscreen.touchEnd();
    await waitFor(page, "the rope thrown on release", ropeOut);

    await new Promise((r) => setTimeout(r, 500));
    await assertShowsLevel(page, "level1.png");
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test("a screen of two device pixels per CSS pixel gets a canvas of its pixels; UI, taps and clicks keep their places", { timeout: slow * 4 }, async () => {
  // Each page in a browser of its own: a second visit is a returning player's.
  const inLevel1 = async (viewport, fn) => {
    const browser = await launch(newProfile());
    try {
      const page = await open(browser, "", viewport);
      await inScene(page, "Level_1");
      await fn(page);
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
  };
  // Where the HUD stands on the page in CSS pixels, at one device pixel per CSS pixel.
  const hud = ["PlayButton", "LevelLabel", "SettingsButton"];
  const placesAt = async (page) => Object.fromEntries(await Promise.all(hud.map(async (n) => [n, await centreOf(page, n)])));
  const assertSamePlaces = (places, expected, screen) => {
    for (const n of hud) {
      assert.ok(Math.abs(places[n].x - expected[n].x) <= 1 && Math.abs(places[n].y - expected[n].y) <= 1,
        `${n} stands ${screen} where it does on a plain screen: ${JSON.stringify(places[n])} vs ${JSON.stringify(expected[n])}`);
    }
  };
  const bufferOf = (page) => page.evaluate(() => {
    const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  let expected;
  await inLevel1(phone, async (page) => {
    expected = await placesAt(page);
    // Zoom or another screen changes the ratio under a running game; beyond 3 it is held at 3.
    await page.setViewport({ ...phone, deviceScaleFactor: 4 });
    await waitFor(page, "the buffer at three times the CSS size", () => {
      const c = document.getElementById("canvas");
      return c.width === 3 * c.getBoundingClientRect().width && c.height === 3 * c.getBoundingClientRect().height;
    });
    assertSamePlaces(await placesAt(page), expected, "after the change");
  });

  for (const press of ["touch", "mouse"]) {
    await inLevel1({ ...phone, deviceScaleFactor: 2 }, async (page) => {
      const canvas = await bufferOf(page);
      assert.deepEqual([canvas.width, canvas.height], [2 * canvas.cssWidth, 2 * canvas.cssHeight],
        `the canvas's buffer is twice its ${canvas.cssWidth}x${canvas.cssHeight} CSS pixels`);
      const places = await placesAt(page);
      assertSamePlaces(places, expected, "on the dense screen");
      assert.equal((await state(page)).game.gameState, 0, "Start before Play");
      const play = places.PlayButton;
      if (press === "touch") await page.touchscreen.tap(play.x, play.y);
      else await page.mouse.click(play.x, play.y);
      await waitFor(page, `Running after the Play ${press}`, () => { const s = window.grabdash.state(false); return s && s.game.gameState === 1; });
      if (press === "touch") await assertShowsLevel(page, "level1-dense.png");
    });
  }
});

test("saved progress survives closing the browser", { timeout: slow * 3 }, async () => {
  const profile = newProfile();
  let browser = await launch(profile);
  try {
    const page = await open(browser, "?autoplay&until-scene=Win");
    await waitFor(page, "the won first level", () => { const s = window.grabdash.state(false); return s && s.stopped; });
    assert.equal((await state(page)).prefs.Level, 2);
    await waitFor(page, "the save in IndexedDB", () => window.grabdash.savesDone > 0 && !window.grabdash.saving);
  } finally {
    await browser.close();
  }
  browser = await launch(profile);
  try {
    const page = await open(browser);
    await inScene(page, "Level_2");
    const s = await state(page);
    assert.equal(s.prefs.Level, 2);
    assert.equal(s.game.currentMoney, 200);
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test("a seed and a script in the address replay identically", { timeout: slow * 3 }, async () => {
  const script = [
    { t: 4.0, type: "click", target: "PlayButton" },
    { t: 5.0, type: "down", x: 195, y: 300 },
    { t: 5.3, type: "move", x: 230, y: 420 },
    { t: 5.6, type: "up", x: 230, y: 420 },
  ].map((e) => JSON.stringify(e)).join("\n");
  const query = "?headless&seed=7&run-for=9&input=" + encodeURIComponent(script);
  const runs = [];
  for (let i = 0; i < 2; ++i) {
    const browser = await launch(newProfile());
    try {
      const page = await open(browser, query);
      await waitFor(page, "the end of the run", () => { const s = window.grabdash.state(false); return s && s.stopped; });
      runs.push(await state(page, true));
    } finally {
      await browser.close();
    }
  }
  assert.equal(runs[0].game.gameState, 1, "the scripted click pressed Play");
  assert.ok(Math.abs(runs[0].time - 9) < 0.02);
  assert.deepEqual(runs[1], runs[0]);
});

test("while the game downloads the page shows its icon, its name, a filling bar and a plain status", { timeout: slow }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    // The content arrives; the game itself is held back, so the loading screen stays.
    await page.setRequestInterception(true);
    page.on("request", (r) => (r.url().endsWith("/grabdash.js") ? undefined : r.continue()));
    await page.goto(address, { waitUntil: "domcontentloaded" });
    await page.waitForFunction(() => document.querySelector("#bar div").style.width === "100%", { timeout: slow });
    const splash = await page.evaluate(() => ({
      icon: document.querySelector("#splash img").naturalWidth,
      name: document.querySelector("#splash h1").textContent,
      status: document.getElementById("status").textContent,
    }));
    assert.ok(splash.icon > 0, "the icon is shown");
    assert.equal(splash.name, "Grab & Dash");
    assert.equal(splash.status, "Downloading data…");
  } finally {
    await browser.close();
  }
});

test("a browser without WebGL 2 gets a clear message instead of the game", { timeout: slow }, async () => {
  const browser = await launch(newProfile(), ["--disable-webgl"]);
  try {
    const page = await open(browser);
    const shown = await page.$eval("#status", (e) => e.textContent);
    assert.match(shown, /needs WebGL 2/);
    assert.equal(await page.evaluate(() => typeof window.Module), "undefined", "the game is not even downloaded");
  } finally {
    await browser.close();
  }
});

test("the download stays within 15 MB compressed", () => {
  let total = 0;
  for (const f of fs.readdirSync(webDir)) {
    if (!/\.(html|js|wasm|data|webmanifest|png|svg)$/.test(f)) continue;
    const size = zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 6 }).length;
    console.log(`${f}: ${(size / 1e6).toFixed(2)} MB compressed`);
    total += size;
  }
  console.log(`download: ${(total / 1e6).toFixed(2)} MB compressed`);
  assert.ok(total <= 15e6);
});

test("the page, the home screen and the tab show the game's own icon at the sizes they say", () => {
  const iconDir = path.join(root, "content", "icons");
  const gameIcons = new Set(fs.readdirSync(iconDir).map((f) => fs.readFileSync(path.join(iconDir, f)).toString("base64")));
  const manifest = JSON.parse(fs.readFileSync(path.join(webDir, "manifest.webmanifest"), "utf8"));
  const html = fs.readFileSync(path.join(webDir, "grabdash.html"), "utf8");
  const used = [
    ...manifest.icons.map((i) => ({ src: i.src, sizes: i.sizes })),
    ...[...html.matchAll(/<(?:link|img)\b[^>]*?(?:href|src)="([^"]+\.png)"[^>]*>/g)].map((m) => ({
      src: m[1], sizes: (/sizes="([^"]+)"/.exec(m[0]) || [])[1] })),
  ];
  assert.ok(manifest.icons.length >= 2 && used.length > manifest.icons.length);
  for (const { src, sizes } of used) {
    const bytes = fs.readFileSync(path.join(webDir, src));
    assert.ok(gameIcons.has(bytes.toString("base64")), `${src} is one of content/icons`);
    if (sizes) {
      const { width, height } = readPng(bytes);
      assert.equal(`${width}x${height}`, sizes, `${src} is as large as it says`);
    }
  }
});
