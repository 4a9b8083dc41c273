// The web build in Debian's chromium (headless, WebGL 2 on SwiftShader), driven by
// puppeteer-core: the page loads and reaches Level_1, a real tap presses Play and starts
// the sound, a real drag throws, progress survives a restart of the browser and a second
// tab, the demo leaves it alone, a seed with a script replays identically, a dense
// screen gets a canvas of its own pixels and fewer when frames run slow, a phone held
// sideways is asked to turn, the back button closes panels, the game plays offline once
// loaded; the loading screen and the page's icons are the game's own. Run by
// scripts/test-web.
//
// The tests look at the page through the devtools protocol without a user gesture:
// puppeteer's own evaluate counts as one, which would let the sound start untapped.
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

// Sound waits for the page's first user activation, as on a phone; the older policy
// name, user-gesture-required, lets this chromium start sound with none at all.
async function launch(profile, extraArgs = []) {
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
    headless: true,
    userDataDir: profile,
    args: ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
           "--autoplay-policy=document-user-activation-required", ...extraArgs],
  });
}

// Opens the page with `query`; fails the test on a page error or an error shown on the page.
async function open(browser, query = "", viewport = phone, at = address) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.problems = problems;
  await page.goto(at + query, { waitUntil: "load" });
  return page;
}

// Runs `fn(arg)` in the page as the page itself would, with no user gesture.
async function look(page, fn, arg) {
  if (!page.quiet) page.quiet = await page.createCDPSession();
  const { result, exceptionDetails } = await page.quiet.send("Runtime.evaluate", {
    expression: `(${fn})(${JSON.stringify(arg === undefined ? null : arg)})`,
    returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (exceptionDetails) throw new Error(`in the page: ${exceptionDetails.exception ? exceptionDetails.exception.description : exceptionDetails.text}`);
  return result.value;
}

const state = (page, objects = false) => look(page, (o) => window.grabdash.state(o), objects);

async function waitFor(page, what, fn, arg) {
  const end = Date.now() + slow;
  let last;
  while (Date.now() < end) {
    try {
      if (await look(page, fn, arg)) return;
    } catch (e) {
      last = e;  // the page between documents
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  const s = await look(page, () => ({ error: window.grabdash && window.grabdash.error, state: window.grabdash && window.grabdash.state(false) }))
    .catch((e) => String(e));
  throw new Error(`waiting for ${what}: timed out${last ? ` (${last.message})` : ""}; page: ${JSON.stringify(s)}; errors: ${page.problems}`);
}

const inScene = (page, name) =>
  waitFor(page, `scene ${name}`, (n) => { const s = window.grabdash.state(false); return s && s.scene === n; }, name);

async function centreOf(page, name) {
  const c = await look(page, (n) => window.grabdash.centreOf(n), name);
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
    const timing = await look(page, () => ({
      firstFrame: window.grabdash.firstFrameAt,
      loaded: performance.getEntriesByType("navigation")[0].loadEventEnd,
    }));
    console.log(`first frame ${timing.firstFrame.toFixed(0)} ms after navigation, ` +
                `${(timing.firstFrame - timing.loaded).toFixed(0)} ms after the load event`);
    assert.equal((await state(page)).game.gameState, 0, "Start before Play");
    // The browser holds the sound back until the player's first tap.
    await new Promise((r) => setTimeout(r, 500));
    assert.equal(await look(page, () => window.grabdash.audioState()), "suspended", "no sound before the first tap");

    const play = await centreOf(page, "PlayButton");
    await page.touchscreen.tap(play.x, play.y);
    await waitFor(page, "Running after the Play tap", () => { const s = window.grabdash.state(false); return s && s.game.gameState === 1; });
    await waitFor(page, "the sound started by the tap", () => window.grabdash.audioState() === "running");

    const ropeOut = () => window.grabdash.state(true).objects.some((o) => o.path.endsWith("/RopeRoot") && o.active);
    assert.equal(await look(page, ropeOut), false, "no rope out before the throw");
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

test("every level draws in the browser as on the desktop: its patterns, its room or course, with no error from the game", { timeout: slow * 6 }, async () => {
  // A shader the browser's GL refuses shows as an error line and an undrawn level.
  for (const scene of ["Level_2", "Level_3", "Level_4", "Level_5"]) {
    const browser = await launch(newProfile());
    try {
      const page = await browser.newPage();
      await page.setViewport({ ...phone, width: 360, height: 640 });
      const errors = [];
      page.on("console", (m) => { if (/^\[error\]/.test(m.text())) errors.push(m.text()); });
      page.problems = [];
      page.on("pageerror", (e) => page.problems.push(String(e)));
      await page.goto(address + `?scene=${scene}`, { waitUntil: "load" });
      await inScene(page, scene);
      await new Promise((r) => setTimeout(r, 1000));
      await assertShowsLevel(page, `${scene}.png`);
      assert.deepEqual(errors, [], `${scene}: no error from the game`);
      assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
    }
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
  const bufferOf = (page) => look(page, () => {
    const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  let expected;
  await inLevel1(phone, async (page) => {
    expected = await placesAt(page);
    // Zoom or another screen changes the ratio under a running game; beyond 3 it is held
    // at 3 (at first: slow frames may lower it, see the drawing scale's test).
    await page.setViewport({ ...phone, deviceScaleFactor: 4 });
    await waitFor(page, "the buffer at three times the CSS size", () => {
      const c = document.getElementById("canvas");
      return c.width === 3 * c.getBoundingClientRect().width && c.height === 3 * c.getBoundingClientRect().height;
    });
    assertSamePlaces(await placesAt(page), expected, "after the change");
  });
  // The drawing ratio: at most the screen's, and never below 1.5 for a dense screen.
  const assertRatio = (canvas, most) => {
    const ratio = canvas.width / canvas.cssWidth;
    assert.ok(ratio >= 1.5 && ratio <= most, `${canvas.width}x${canvas.height} for ${canvas.cssWidth}x${canvas.cssHeight} CSS pixels`);
    // Each side is rounded to whole pixels on its own, so at a ratio between whole numbers the
    // shape holds to half a pixel on each side, not to one pixel of height.
    const skew = Math.abs(canvas.width * canvas.cssHeight - canvas.height * canvas.cssWidth);
    assert.ok(skew <= (canvas.cssWidth + canvas.cssHeight) / 2,
      `the buffer keeps the canvas's shape: ${canvas.width}x${canvas.height} for ${canvas.cssWidth}x${canvas.cssHeight}`);
  };

  for (const press of ["touch", "mouse"]) {
    await inLevel1({ ...phone, deviceScaleFactor: 2 }, async (page) => {
      assertRatio(await bufferOf(page), 2);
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

const won = () => { const s = window.grabdash.state(false); return s && s.stopped; };
const saved = () => window.grabdash.savesDone > 0 && !window.grabdash.saving;

// The next start of the browser on `profile` finds the won first level: Level_2, 200 money.
async function assertFirstLevelKept(profile) {
  const browser = await launch(profile);
  try {
    const page = await open(browser);
    await inScene(page, "Level_2");
    const s = await state(page);
    assert.equal(s.prefs.Level, 2, "the level won");
    assert.equal(s.game.currentMoney, 200, "and its money");
    assert.equal(s.saving, true, "a tab alone writes the store");
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
}

test("the demo leaves the saved progress alone; progress won and saved survives closing the browser", { timeout: slow * 4 }, async () => {
  const profile = newProfile();
  let browser = await launch(profile);
  try {
    // The demo plays on a store of its own, as the desktop's does.
    const page = await open(browser, "?autoplay&until-scene=Win");
    await waitFor(page, "the demo's won first level", won);
    assert.equal((await state(page)).prefs.Level, 2, "the demo's own store advanced");
    await new Promise((r) => setTimeout(r, 500));
  } finally {
    await browser.close();
  }
  browser = await launch(profile);
  try {
    const page = await open(browser);
    await inScene(page, "Level_1");
    assert.equal((await state(page)).game.currentMoney, 0, "the player's progress is as it was before the demo");
    // How a test seeds progress: the demo on the player's own store.
    await page.goto(address + "?autoplay&data-dir=/data&until-scene=Win", { waitUntil: "load" });
    await waitFor(page, "the won first level", won);
    assert.equal((await state(page)).prefs.Level, 2);
    await waitFor(page, "the save in IndexedDB", saved);
  } finally {
    await browser.close();
  }
  await assertFirstLevelKept(profile);
});

test("of two tabs one writes the store; the other plays without saving, says so, and loses nothing won in the first", { timeout: slow * 4 }, async () => {
  const profile = newProfile();
  const browser = await launch(profile);
  try {
    const first = await open(browser, "?autoplay&data-dir=/data&until-scene=Win");
    await waitFor(first, "the store taken", () => window.grabdash.ownsStore === true);
    const second = await open(browser);
    await inScene(second, "Level_1");
    const s = await state(second);
    assert.equal(s.saving, false, "the second tab does not save");
    assert.equal(await look(second, () => window.grabdash.ownsStore), false);
    const notice = await look(second, () => {
      const n = document.getElementById("notice");
      return { text: n.textContent, shown: getComputedStyle(n).display !== "none" };
    });
    assert.ok(notice.shown, "the second tab says it does not save");
    assert.match(notice.text, /open in another tab.*not saved/);

    // Only the tab in front runs; the other is hidden, as on a phone.
    await first.bringToFront();
    await waitFor(first, "the first tab's won level", won);
    await waitFor(first, "its save in IndexedDB", saved);
    // The second tab shown and hidden again, as a player switches tabs: it must not write
    // its older copy of the store over what the first has won.
    await second.bringToFront();
    await waitFor(second, "the second tab shown", () => document.visibilityState === "visible");
    await first.bringToFront();
    await waitFor(second, "the second tab hidden", () => document.visibilityState === "hidden");
    await new Promise((r) => setTimeout(r, 1000));
    await second.close();
    await first.close();
  } finally {
    await browser.close();
  }
  await assertFirstLevelKept(profile);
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

test("held sideways a phone shows the turn-your-phone picture and the game waits; a desktop's wide window does not", { timeout: slow * 3 }, async () => {
  const browser = await launch(newProfile());
  try {
    const seen = async (page) => look(page, () => ({
      shown: getComputedStyle(document.getElementById("turn")).display !== "none",
      text: document.getElementById("turn").textContent.trim(),
      time: window.grabdash.state(false).time, paused: window.grabdash.state(false).paused,
    }));
    const check = async (page, what, sideways) => {
      await new Promise((r) => setTimeout(r, 300));
      const before = await seen(page);
      await new Promise((r) => setTimeout(r, 700));
      const after = await seen(page);
      assert.equal(after.shown, sideways, `${what}: the picture ${sideways ? "shown" : "hidden"}`);
      assert.equal(after.paused, sideways, `${what}: ${sideways ? "paused" : "playing"}`);
      if (sideways) {
        assert.equal(after.text, "Turn your phone");
        assert.equal(after.time, before.time, `${what}: game time stands still`);
      } else {
        assert.ok(after.time > before.time, `${what}: game time goes on`);
      }
    };
    const page = await open(browser);
    await inScene(page, "Level_1");
    await check(page, "a phone upright", false);
    await page.setViewport({ ...phone, width: 844, height: 390, isLandscape: true });
    await check(page, "a phone sideways", true);
    await page.setViewport(phone);
    await check(page, "the phone upright again", false);
    assert.deepEqual(page.problems, []);

    const desktop = await open(browser, "", { width: 1280, height: 720 });
    await inScene(desktop, "Level_1");
    await check(desktop, "a desktop's wide window", false);
  } finally {
    await browser.close();
  }
});

test("the first tap takes the whole screen; back closes the top panel and leaves only from the level screen; no context menu", { timeout: slow * 3 }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    page.problems = [];
    page.on("pageerror", (e) => page.problems.push(String(e)));
    await page.goto("about:blank");
    await page.goto(address, { waitUntil: "load" });
    await inScene(page, "Level_1");
    assert.equal(await look(page, () => document.fullscreenElement), null, "no full screen before a tap");

    // A long press or a right click opens no menu of the page, on the game or around it.
    const menus = await look(page, () => {
      const seen = [];
      addEventListener("contextmenu", (e) => seen.push(e.defaultPrevented));
      for (const el of [document.getElementById("canvas"), document.body, document.getElementById("splash")])
        el.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true }));
      return { seen, highlight: getComputedStyle(document.getElementById("canvas")).webkitTapHighlightColor };
    });
    assert.deepEqual(menus.seen, [true, true, true], "every context menu is held back");
    assert.equal(menus.highlight, "rgba(0, 0, 0, 0)", "no tap highlight");

    const settings = await centreOf(page, "SettingsButton");
    await page.touchscreen.tap(settings.x, settings.y);
    const panelOpen = () => window.grabdash.state(true).objects.some((o) => o.path.endsWith("/SettingsRoot") && o.active);
    await waitFor(page, "the settings panel", panelOpen);
    await waitFor(page, "the whole screen after the first tap", () => document.fullscreenElement !== null);

    await page.goBack();
    await waitFor(page, "the panel closed by back", (f) => !eval(f)(), `(${panelOpen})`);
    assert.equal(page.url(), address, "back closed the panel and stayed");
    assert.equal((await state(page)).scene, "Level_1");

    await page.goBack();
    await waitFor(page, "the page left from the level screen", () => location.href === "about:blank");
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test("a link to a scene boots through the game's managers first: Play plays", { timeout: slow * 2 }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await open(browser, "?scene=Level_3");
    await inScene(page, "Level_3");
    const s = await state(page);
    assert.equal(s.game.currentLevel, 1, "the boot sequence ran and loaded the saved state");
    assert.equal(s.game.gameState, 0);
    const play = await centreOf(page, "PlayButton");
    await page.touchscreen.tap(play.x, play.y);
    await waitFor(page, "Running after Play", () => { const s = window.grabdash.state(false); return s && s.game.gameState === 1; });
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test("once loaded the game plays offline", { timeout: slow * 3 }, async () => {
  // A server of its own, cut after the first visit.
  let own, ownAddress;
  const sockets = new Set();
  await new Promise((resolve) => { own = serve(webDir, 0, (_, a) => { ownAddress = a; resolve(); }); });
  own.on("connection", (c) => { sockets.add(c); c.on("close", () => sockets.delete(c)); });
  const browser = await launch(newProfile());
  try {
    let page = await open(browser, "", phone, ownAddress);
    await inScene(page, "Level_1");
    await waitFor(page, "every file kept for offline play", () => window.grabdash.offlineReady());
    await page.close();
    await new Promise((resolve) => { own.close(resolve); for (const c of sockets) c.destroy(); });

    page = await open(browser, "", phone, ownAddress);
    await inScene(page, "Level_1");
    await new Promise((r) => setTimeout(r, 500));
    await assertShowsLevel(page, "offline.png");
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
    own.close();
  }
});

test("a new version is fetched in the background and taken on the next visit, never mid-game", { timeout: slow * 3 }, async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "grabdash-web-"));
  profiles.push(dir);
  fs.cpSync(webDir, dir, { recursive: true });
  let own, ownAddress;
  await new Promise((resolve) => { own = serve(dir, 0, (_, a) => { ownAddress = a; resolve(); }); });
  const browser = await launch(newProfile());
  try {
    let page = await open(browser, "", phone, ownAddress);
    await inScene(page, "Level_1");
    await waitFor(page, "every file kept", () => window.grabdash.offlineReady());
    // The next build: another page and so another worker.
    const html = path.join(dir, "grabdash.html"), worker = path.join(dir, "sw.js");
    fs.writeFileSync(html, fs.readFileSync(html, "utf8").replace("<title>", "<meta name=\"build\" content=\"next\"><title>"));
    fs.writeFileSync(worker, fs.readFileSync(worker, "utf8").replace(/const VERSION = "([^"]+)"/, 'const VERSION = "$1-next"'));
    const before = (await state(page)).time;
    await look(page, () => navigator.serviceWorker.getRegistration().then((r) => r.update()));
    await waitFor(page, "the new version fetched and waiting", () =>
      navigator.serviceWorker.getRegistration().then((r) => r.waiting !== null));
    await new Promise((r) => setTimeout(r, 1000));
    const during = await look(page, () => ({ build: document.querySelector("meta[name=build]"), time: window.grabdash.state(false).time }));
    assert.equal(during.build, null, "the open game is not replaced");
    assert.ok(during.time > before, "and plays on");
    await page.close();
    await new Promise((r) => setTimeout(r, 1000));

    page = await open(browser, "", phone, ownAddress);
    await inScene(page, "Level_1");
    assert.equal(await look(page, () => document.querySelector("meta[name=build]") !== null), true, "the next visit has the new version");
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
    own.close();
  }
});

// The drawing ratio of the page's canvas: its buffer's pixels per CSS pixel.
const drawRatio = () => { const c = document.getElementById("canvas"); return c.width / c.getBoundingClientRect().width; };

// The mean time of the page's next `n` frames, in ms.
const frameTime = (n) => new Promise((resolve) => {
  let i = 0;
  const start = performance.now();
  const step = () => (++i === n ? resolve((performance.now() - start) / n) : requestAnimationFrame(step));
  requestAnimationFrame(step);
});

test("when frames run slow a ratio-3 screen draws fewer pixels, never below 1.5, and more again when they keep up; the UI keeps its place", { timeout: slow * 4 }, async (t) => {
  const browser = await launch(newProfile());
  try {
    // A small screen, so that once the processor is fast again even SwiftShader keeps up.
    const page = await open(browser, "", { ...phone, width: 180, height: 320, deviceScaleFactor: 3 });
    await inScene(page, "Level_1");
    const play = await centreOf(page, "PlayButton");
    const cdp = await page.createCDPSession();
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 12 });
    await waitFor(page, "the floor of 1.5 under a slow processor", (f) => eval(f)() === 1.5, `(${drawRatio})`);
    for (let i = 0; i < 5; ++i) {
      assert.equal(await look(page, drawRatio), 1.5, "never below 1.5");
      await new Promise((r) => setTimeout(r, 500));
    }
    const moved = await centreOf(page, "PlayButton");
    assert.ok(Math.abs(moved.x - play.x) <= 1 && Math.abs(moved.y - play.y) <= 1,
      `the Play button stands where it stood: ${JSON.stringify(moved)} vs ${JSON.stringify(play)}`);
    await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
    // Frames with room: 60 of them within a tenth of their 1/60 s budget. A machine
    // too busy to give them even at 1.5 cannot show the step up; the drawing scale's
    // own test does, with frame times of its choosing.
    const end = Date.now() + 60000;
    let ratio = 1.5, ms = 0;
    while (ratio === 1.5 && Date.now() < end) {
      ms = await look(page, frameTime, 60);
      ratio = await look(page, drawRatio);
    }
    if (ratio === 1.5 && ms > 1.1 * 1000 / 60) {
      t.diagnostic(`frames take ${ms.toFixed(1)} ms on this machine even at a ratio of 1.5: no room to step up`);
    } else {
      assert.ok(ratio > 1.5, `a step back up once frames keep up (${ms.toFixed(1)} ms a frame)`);
    }
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
  }
});

test("figures: a ratio-3 phone's frame time with the drawing scale left to settle, as it is and on a processor four times slower", { timeout: slow * 3 }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await open(browser, "", { ...phone, deviceScaleFactor: 3 });
    await inScene(page, "Level_1");
    const cdp = await page.createCDPSession();
    for (const rate of [1, 4]) {
      await cdp.send("Emulation.setCPUThrottlingRate", { rate });
      await new Promise((r) => setTimeout(r, 15000));
      const ms = await look(page, frameTime, 60);
      const ratio = await look(page, drawRatio);
      console.log(`ratio-3 phone, processor slowed ${rate}x, drawing scale settled: ${ratio} drawing pixels per CSS pixel, ` +
                  `${ms.toFixed(1)} ms a frame (${(1000 / ms).toFixed(0)} fps)`);
      assert.ok(ratio >= 1.5 && ratio <= 3);
    }
  } finally {
    await browser.close();
  }
});

test("while the game downloads the page shows its icon, its name, a filling bar and a plain status", { timeout: slow }, async () => {
  const browser = await launch(newProfile());
  try {
    const page = await browser.newPage();
    await page.setViewport(phone);
    // The content arrives; the game itself is held back, so the loading screen stays.
    await page.setBypassServiceWorker(true);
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

test("the first visit downloads at most 3 MB compressed", () => {
  let total = 0;
  for (const f of fs.readdirSync(webDir)) {
    if (!/\.(html|js|wasm|data|webmanifest|png|svg)$/.test(f)) continue;
    const size = zlib.gzipSync(fs.readFileSync(path.join(webDir, f)), { level: 6 }).length;
    console.log(`${f}: ${(size / 1e6).toFixed(2)} MB compressed`);
    total += size;
  }
  console.log(`download: ${(total / 1e6).toFixed(2)} MB compressed`);
  assert.ok(total <= 3e6);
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
