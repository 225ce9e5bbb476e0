// The web game's frame time in headless Chromium with our CPU rasteriser at
// 720 x 1280 (p50 and p99 of an endless run the built-in player drives),
// beside the native software frame of bench_endless_frame, and the time from
// opening the page to its first drawn frame, from a server on 127.0.0.1.
// Goals: p99 <= 4 ms and within 2.5 x native; first frame <= 1 s.
//
//   node bench/web/page_frame.mjs        # after scripts/web build and a release build
import {execFileSync} from "node:child_process";
import {existsSync} from "node:fs";
import {join} from "node:path";
import {serve, freshProfile, removeProfile, openBrowser, watch, root}
  from "../../tests/web/harness.mjs";

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

function nativeFrame() {
  const bench = join(root, "build/release/bench/bench_endless_frame");
  if (!existsSync(bench)) return null;
  const out = execFileSync(bench, ["--benchmark_filter=SoftwareRenderer", "--benchmark_format=json"],
                           {encoding: "utf8", stdio: ["ignore", "pipe", "ignore"]});
  const run = JSON.parse(out).benchmarks[0];
  return {p50: run.median_us / 1000, p99: run.p99_us / 1000};
}

const server = await serve({extra: [["/bench/", join(root, "bench/web")]]});
const profile = freshProfile();
try {
  const browser = await openBrowser(profile, {width: 720, height: 1280, scale: 1});
  const page = await browser.newPage();
  const w = await watch(page);
  // Page open to first frame, measured in the page itself: a first visit (the
  // browser compiles the game from nothing) and a second one (its kept copy).
  const firstFrame = [];
  for (const visit of [1, 2]) {
    await page.goto(server.url + "index.html?ads=none&seed=7");
    await page.waitForFunction(() => Module.skivoFirstFrameMs !== undefined, null, {timeout: 60000});
    firstFrame.push(await page.evaluate(() => Module.skivoFirstFrameMs));
  }

  await page.goto(server.url + "index.html?ads=none&seed=7&script=" + encodeURIComponent("bench/endless_run.txt"));
  await page.waitForFunction(() => window.Module && Module.calledRun, null, {timeout: 60000});
  await w.waitLines(1);
  await page.evaluate(() => { Module.skivoFrameTimes = []; });
  await w.waitLines(2);
  const times = (await page.evaluate(() => Module.skivoFrameTimes)).sort((a, b) => a - b);
  await browser.close();

  const web = {p50: percentile(times, 0.5), p99: percentile(times, 0.99)};
  const native = nativeFrame();
  const ms = (v) => v.toFixed(2) + " ms";
  console.log(`frames timed in the page: ${times.length}`);
  console.log(`endless frame, 720 x 1280, CPU rasteriser   p50      p99`);
  console.log(`  headless Chromium                        ${ms(web.p50)}  ${ms(web.p99)}   (goal p99 <= 4 ms)`);
  if (native) {
    console.log(`  native (bench_endless_frame)             ${ms(native.p50)}  ${ms(native.p99)}`);
    console.log(`  ratio                                    ${(web.p50 / native.p50).toFixed(2)} x   ` +
                `${(web.p99 / native.p99).toFixed(2)} x   (goal <= 2.5 x)`);
  } else {
    console.log("  native: build/release/bench/bench_endless_frame is not built");
  }
  console.log(`page open to first drawn frame: first visit ${firstFrame[0].toFixed(0)} ms, ` +
              `second visit ${firstFrame[1].toFixed(0)} ms (goal <= 1000 ms)`);
} finally {
  await server.close();
  removeProfile(profile);
}
