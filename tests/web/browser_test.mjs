// What only a browser does with the web game, in the system's headless
// Chromium: touch steering, the page's storage, sound after a gesture, the
// canvas at a phone's and a desktop's size, a hidden tab, a second tab and
// a visit without the network.
import {test, before, after, afterEach} from "node:test";
import assert from "node:assert/strict";
import {serve, freshProfile, removeProfile, openBrowser, watch, scriptUrl, runScript, dumps, patienceMs}
  from "./harness.mjs";

let server;
const profiles = [];
function profile() {
  const p = freshProfile();
  profiles.push(p);
  return p;
}
// The browsers of the running test, closed after it however it ends: a
// browser left open would keep the run from ending.
const opened = [];
async function launch(options = {}, dir = profile()) {
  const browser = await openBrowser(dir, options);
  opened.push(browser);
  return browser;
}
afterEach(async () => {
  for (const browser of opened.splice(0)) await browser.close().catch(() => {});
});
before(async () => { server = await serve(); });
after(async () => {
  await server.close();
  for (const p of profiles) removeProfile(p);
});

// A finger held on one half of the screen steers into that side's border.
for (const [half, x, sign] of [["left", 0.25, 1], ["right", 0.75, -1]]) {
  test(`a touch held on the ${half} half steers into the ${half} border`, async () => {
    const browser = await launch({width: 390, height: 844, scale: 3, touch: true});
    const page = await browser.newPage();
    const w = await watch(page);
    await page.goto(scriptUrl(server.url, "steer.txt", {seed: 1, ads: "none"}));
    await w.waitLines(1);
    const cdp = await browser.newCDPSession(page);
    const point = {x: 390 * x, y: 844 * 0.6};
    await cdp.send("Input.dispatchTouchEvent", {type: "touchStart", touchPoints: [point]});
    await w.waitLines(2);
    await cdp.send("Input.dispatchTouchEvent", {type: "touchEnd", touchPoints: []});
    assert.equal(await w.exitCode(), 0);
    const [start, end] = dumps(w.lines);
    assert.equal(start.car.isGameOver, false);
    assert.equal(end.car.isGameOver, true, "the car reached the border");
    const turned = ((end.car.angle + 540) % 360) - 180;  // degrees, left positive
    assert.ok(Math.sign(turned) === sign && Math.sign(-end.car.x) === sign,
              `turned ${half}: angle ${end.car.angle}, x ${end.car.x}`);
    await browser.close();
  });
}

// Coins earned in one page are there after a reload and after the browser is
// closed and opened again on the same profile.
test("progress survives a reload and a closed and reopened browser", async () => {
  const dir = profile();
  let browser = await launch({}, dir);
  const earned = await runScript(browser, server.url, "earn.txt", {seed: 3});
  assert.equal(earned.code, 0);
  assert.equal(dumps(earned.lines)[0].coins, 50);
  const reloaded = await runScript(browser, server.url, "coins.txt", {ads: "none"});
  assert.equal(dumps(reloaded.lines)[0].coins, 50, "after a reload");
  await browser.close();
  browser = await launch({}, dir);
  const reopened = await runScript(browser, server.url, "coins.txt", {ads: "none"});
  assert.equal(dumps(reopened.lines)[0].coins, 50, "after the browser was closed");
  await browser.close();
});

// Under the browser's own autoplay rule the sound waits for the first gesture.
test("sound starts at the first click", async () => {
  const browser = await launch();
  const page = await browser.newPage();
  const w = await watch(page);
  await page.goto(scriptUrl(server.url, "look.txt", {seed: 1, ads: "none"}));
  await w.waitLines(1);
  const state = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  assert.equal(await state(), "suspended", "no sound before a gesture");
  await page.mouse.click(5, 5);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, {timeout: patienceMs});
  await browser.close();
});

// The canvas fills the page at its real pixels, and the game keeps its
// portrait shape inside bars of one colour.
for (const [width, height] of [[390, 844], [1280, 800]]) {
  test(`the canvas at ${width} x ${height} keeps the letterbox at pixel ratio 3`, async () => {
    const browser = await launch({width, height, scale: 3});
    const page = await browser.newPage();
    const w = await watch(page);
    // Our rasteriser, whose frame the page can read back; WebGL sizes the same canvas.
    await page.goto(scriptUrl(server.url, "look.txt", {seed: 1, ads: "none", renderer: "cpu"}));
    await w.waitLines(1);
    await page.waitForFunction(() => document.getElementById("loading").style.display === "none");
    const seen = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const ctx = Module.skivoCanvas.ctx;
      const at = (x, y) => Array.from(ctx.getImageData(Math.floor(x), Math.floor(y), 1, 1).data);
      // The game area, 720 x 1280 as large as fits, centred; a point just inside its top left.
      const s = Math.min(c.width / 720, c.height / 1280);
      const inside = at((c.width - 720 * s) / 2 + 6, (c.height - 1280 * s) / 2 + 6);
      return {w: c.width, h: c.height, corner: at(1, 1), edge: at(c.width - 2, c.height - 2), inside};
    });
    assert.equal(seen.w, width * 3, "the canvas is drawn at the device's pixels");
    assert.equal(seen.h, height * 3);
    // The game is 720 x 1280: taller pages get bars above and below, wider ones at the sides.
    assert.deepEqual(seen.corner, seen.edge, "both bars have one colour");
    assert.deepEqual(seen.corner, seen.inside, "the bars continue the scene's colour");
    const game = Math.min(width / 720, height / 1280);
    assert.ok(width - 720 * game > 2 || height - 1280 * game > 2, "this size has bars");
    await browser.close();
  });
}

// A hidden tab pauses the run, as a minimised window does.
test("a hidden tab pauses the run", async () => {
  const browser = await launch();
  const page = await browser.newPage();
  const w = await watch(page);
  await page.goto(scriptUrl(server.url, "pause.txt", {seed: 1, ads: "none"}));
  await w.waitLines(1);
  assert.equal(dumps(w.lines)[0].isPause, false);
  await page.evaluate(() => {
    Object.defineProperty(document, "hidden", {configurable: true, get: () => true});
    Object.defineProperty(document, "visibilityState", {configurable: true, get: () => "hidden"});
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await w.waitLines(2);
  assert.equal(await w.exitCode(), 0);
  const paused = dumps(w.lines)[1];
  assert.equal(paused.isPause, true);
  assert.equal(paused.timeScale, 0);
  await browser.close();
});

// A second tab of the game waits while the first has the progress, then
// starts with the first one's coins.
test("a second tab does not lose the first one's coins", async () => {
  const browser = await launch();
  const first = await browser.newPage();
  const w1 = await watch(first);
  await first.goto(scriptUrl(server.url, "earn.txt", {seed: 3}));
  await w1.waitLines(1);
  assert.equal(dumps(w1.lines)[0].coins, 50);
  const second = await browser.newPage();
  const w2 = await watch(second);
  await second.goto(scriptUrl(server.url, "coins.txt", {ads: "none"}));
  await second.waitForFunction(() => document.getElementById("status").textContent.includes("another tab"));
  assert.equal(w2.lines.length, 0, "the second tab waits");
  await first.close();
  assert.equal(await w2.exitCode(), 0);
  assert.equal(dumps(w2.lines)[0].coins, 50);
  await browser.close();
});

// Escape on the keyboard and B on a gamepad (the browser's gamepad API, a
// standard pad) are the back key: on the home screen they open the exit dialog.
for (const [way, press] of [
  ["Escape", async (page) => { await page.keyboard.press("Escape"); }],
  ["a gamepad's B", async (page) => {
    await page.evaluate(() => { window.skivoPad.buttons[1] = {pressed: true, touched: true, value: 1}; });
    await new Promise((later) => setTimeout(later, 300));
    await page.evaluate(() => { window.skivoPad.buttons[1] = {pressed: false, touched: false, value: 0}; });
  }],
]) {
  test(`${way} is the back key`, async () => {
    const browser = await launch();
    const page = await browser.newPage();
    // A standard pad as the browser reports one, plugged in before the game starts.
    await page.addInitScript(() => {
      const up = () => ({pressed: false, touched: false, value: 0});
      window.skivoPad = {id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
                         timestamp: 0, axes: [0, 0, 0, 0], buttons: Array.from({length: 17}, up)};
      navigator.getGamepads = () => [window.skivoPad, null, null, null];
      addEventListener("load", () => {
        const e = new Event("gamepadconnected");
        e.gamepad = window.skivoPad;
        dispatchEvent(e);
      });
    });
    const w = await watch(page);
    await page.goto(scriptUrl(server.url, "back.txt", {seed: 1, ads: "none"}));
    await w.waitLines(1);
    await press(page);
    assert.equal(await w.exitCode(), 0);
    assert.equal(JSON.parse(w.lines.at(-1)).active, true, "the exit dialog is up");
    await browser.close();
  });
}

// Without a share sheet (Chromium on Linux) the text is copied, the picture
// downloaded, and the notice says so.
test("a share copies the text and downloads the picture where there is no share sheet", async () => {
  const browser = await launch();
  await browser.grantPermissions(["clipboard-read", "clipboard-write"], {origin: server.url});
  const page = await browser.newPage();
  const w = await watch(page);
  const download = page.waitForEvent("download", {timeout: patienceMs});
  await page.goto(scriptUrl(server.url, "share.txt", {seed: 1, ads: "none"}));
  assert.equal(await w.exitCode(), 0);
  const notice = JSON.parse(w.lines.find((l) => l.includes('"shareNoticeText"')));
  assert.equal(notice.text, "Text copied, picture downloaded");
  assert.match((await download).suggestedFilename(), /^Skivo-\d{8}-\d{6}\.png$/);
  const shared = dumps(w.lines).at(-1).shares[0].text;
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), shared);
  await browser.close();
});

// An address with an option the game cannot take says so on the page and
// ends as the runner ends on such a command line; a script's bad line ends it
// as a script error.
for (const [query, code, said] of [
  ["seed=abc", 2, /^This address's options are wrong: --seed "abc" is not a whole number/],
  ["script=tests/coins.txt&ads=loud", 2, /^This address's options are wrong: --ads: "loud"/],
  ["script=tests/parity/bad_line.txt", 1, /^Skivo cannot start: line 4: key: "capslock"/],
]) {
  test(`the page opened with ${query} says why and ends with ${code}`, async () => {
    const browser = await launch();
    const page = await browser.newPage();
    const w = await watch(page);
    await page.goto(`${server.url}index.html?${query}`);
    assert.equal(await w.exitCode(), code);
    assert.match(await page.locator("#status").textContent(), said);
    assert.equal(await page.locator("#loading").isVisible(), true, "the message is on the screen");
    assert.equal(await page.locator("#bar").isVisible(), false, "no bar as if it were still loading");
    await browser.close();
  });
}

// After one visit the service worker answers with the network off.
test("the page reloads with the network off after one visit", async () => {
  const browser = await launch();
  const page = await browser.newPage();
  const drawn = () => page.waitForFunction(() => document.getElementById("loading").style.display === "none", null,
                                           {timeout: patienceMs});
  await page.goto(server.url + "index.html?ads=none");
  await drawn();
  await page.evaluate(() => navigator.serviceWorker.ready);
  await browser.setOffline(true);
  await page.reload();
  await drawn();
  assert.equal(await page.evaluate(() => navigator.onLine), false);
  await browser.close();
});
