// The page in headless Chromium against the native headless runner: the
// scripts of tests/web/scripts/parity (the same ones the node runner is held
// to, tests/app/web_runner_test.cpp) on the same seeds and options print the
// same lines, byte for byte, and end with the same exit code and errors.
import {test, describe, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFile} from "node:child_process";
import {mkdtempSync, readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {serve, freshProfile, removeProfile, openBrowser, watch, scriptUrl, here, nativeBinary}
  from "./harness.mjs";

const parityDir = join(here, "scripts/parity");
const cases = JSON.parse(readFileSync(join(parityDir, "cases.json"), "utf8"));

// The runner's own lines from its standard output, and its errors from
// standard error without the game's log lines ("[info] ...").
const outLines = (text) => text.split("\n").filter((l) => l !== "");
const errorLines = (lines) => lines.filter((l) => l !== "" && !l.startsWith("["));

// The longest script is about a minute of game time, which a loaded machine
// may play at a fraction of 60 frames a second; the test's own time-out
// (tests/web/run) still bounds the whole.
const scriptPatienceMs = 480000;

function runNative(c) {
  const data = mkdtempSync(join(tmpdir(), "skivo-parity-"));
  const args = ["--headless", "--data-dir", data, ...c.options, "--script", join(parityDir, c.script)];
  return new Promise((done) => {
    execFile(nativeBinary, args, {maxBuffer: 16 << 20}, (error, stdout, stderr) => {
      rmSync(data, {recursive: true, force: true});
      done({code: error ? error.code : 0, out: outLines(stdout), errors: errorLines(stderr.split("\n"))});
    });
  });
}

// The command line's options as the page's address takes them: "--seed 1"
// becomes seed=1.
function pageOptions(options) {
  const query = {};
  for (let i = 0; i < options.length; i += 2) query[options[i].replace(/^--/, "")] = options[i + 1];
  return query;
}

async function runPage(c) {
  const profile = freshProfile();
  const browser = await openBrowser(profile);
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("console", (m) => {
      if (m.type() === "warning" && m.text().startsWith("skivo: ")) errors.push(m.text().slice(7));
    });
    const w = await watch(page);
    await page.goto(scriptUrl(server.url, `parity/${c.script}`, pageOptions(c.options)));
    const code = await w.exitCode(scriptPatienceMs);
    return {code, out: w.lines, errors: errorLines(errors)};
  } finally {
    await browser.close();
    removeProfile(profile);
  }
}

let server;
before(async () => { server = await serve(); });
after(async () => { await server.close(); });

// Each case runs in real time in its page: a few at once keeps the whole short;
// each case has the time-out of tests/web/run, the whole a longer one.
describe("the page prints what the native runner prints", {concurrency: 3, timeout: 1200000}, () => {
  for (const c of cases) {
    test(c.name, async () => {
      const [native, page] = await Promise.all([runNative(c), runPage(c)]);
      assert.equal(native.code, c.exitCode ?? 0, native.errors.join("\n"));
      assert.equal(page.code, native.code, page.errors.join("\n"));
      assert.deepEqual(page.out, native.out);
      assert.deepEqual(page.errors, native.errors);
    });
  }
});
