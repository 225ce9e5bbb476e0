// What the browser tests share: a static server for the built page (and the
// test scripts, under /tests/, on the same site), the system's Chromium with
// a fresh profile, and a page run of a runner script with its console lines.
import {chromium} from "playwright-core";
import {createServer} from "node:http";
import {mkdtempSync, readFileSync, rmSync, existsSync, statSync} from "node:fs";
import {tmpdir} from "node:os";
import {dirname, extname, join, normalize, resolve} from "node:path";
import {fileURLToPath} from "node:url";

export const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, "../..");
export const webDir = resolve(process.env.SKIVO_WEB_DIR || join(root, "build/web"));
export const nativeBinary = resolve(process.env.SKIVO_NATIVE || join(root, "build/release/skivo"));
const chromiumPath = process.env.SKIVO_CHROMIUM || "/usr/bin/chromium";

// Generous: a page run waits for what it needs, never for a fixed time.
export const patienceMs = 120000;

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".mjs": "text/javascript",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".svg": "image/svg+xml",
  ".png": "image/png", ".webmanifest": "application/manifest+json", ".txt": "text/plain; charset=utf-8",
  ".json": "application/json",
};

// Serves webDir at / and tests/web/scripts at /tests/ on 127.0.0.1, and any
// extra [prefix, folder] pairs.
export async function serve({extra = []} = {}) {
  const mounts = [...extra, ["/tests/", join(here, "scripts")], ["/", webDir]];
  const server = createServer(function (request, reply) {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    for (const [prefix, dir] of mounts) {
      if (!path.startsWith(prefix)) continue;
      let file = normalize(join(dir, path.slice(prefix.length)));
      if (!file.startsWith(dir)) break;
      if (existsSync(file) && statSync(file).isDirectory()) file = join(file, "index.html");
      if (!existsSync(file)) break;
      reply.writeHead(200, {"Content-Type": types[extname(file)] || "application/octet-stream",
                            "Cache-Control": "no-cache"});
      reply.end(readFileSync(file));
      return;
    }
    reply.writeHead(404);
    reply.end("not found");
  });
  await new Promise((ready) => server.listen(0, "127.0.0.1", ready));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((done) => server.close(done))};
}

// A fresh profile folder, removed by the caller's cleanup.
export function freshProfile() {
  return mkdtempSync(join(tmpdir(), "skivo-chromium-"));
}

export function removeProfile(dir) {
  rmSync(dir, {recursive: true, force: true});
}

// Chromium on the given profile, headless, with none of its own network
// chatter; a browser is never downloaded. Root may not use the sandbox.
export async function openBrowser(profile, {width = 720, height = 1280, scale = 1, touch = false} = {}) {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`, "--remote-debugging-pipe"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  args.push("about:blank");
  return chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, ignoreDefaultArgs: true, args,
    viewport: {width, height}, deviceScaleFactor: scale, hasTouch: touch, isMobile: touch,
  });
}

// The page's runner lines (console.log "skivo: ...") as they come, and the
// exit code once the title says "skivo exit N". A page that ends before the
// lines a test waits for fails that wait at once, with what it said. Call it
// before the page is opened. It reads the page only through what the page
// sends (console lines, a title change reported by an observer), never by
// running code in it, which the browser would count as a user gesture (and
// sound would start without one).
export async function watch(page) {
  const lines = [];
  const said = [];  // everything the page logged, for a failure's message
  const waiting = [];
  let ended = null;
  const wake = () => { for (const w of waiting.splice(0)) w(); };
  page.on("console", function (message) {
    said.push(`${message.type()}: ${message.text()}`);
    if (message.type() !== "log" || !message.text().startsWith("skivo: ")) return;
    lines.push(message.text().slice(7));
    wake();
  });
  page.on("pageerror", (e) => console.error("page error: " + e.message));
  await page.exposeBinding("skivoTitleSeen", function (source, title) {
    if (ended === null && title.startsWith("skivo exit ")) ended = Number(title.slice("skivo exit ".length));
    wake();
  });
  // Only the last title is reported: the answer to each report runs code in
  // the page.
  await page.addInitScript(() => {
    let told = false;
    new MutationObserver(() => {
      if (told || !document.title.startsWith("skivo exit ")) return;
      told = true;
      window.skivoTitleSeen(document.title);
    }).observe(document, {subtree: true, childList: true, characterData: true});
  });
  // Waits until done() holds; what() says what was awaited, for the error.
  async function until(done, what, patience = patienceMs) {
    const deadline = Date.now() + patience;
    while (!done()) {
      if (Date.now() > deadline) throw new Error(`waited for ${what()}:\n` + said.join("\n"));
      await new Promise((woken) => { waiting.push(woken); setTimeout(woken, 500); });
    }
  }
  return {
    lines,
    // Resolves when n runner lines have arrived.
    async waitLines(n) {
      await until(() => lines.length >= n || ended !== null, () => `${n} runner lines, have ${lines.length}`);
      if (lines.length < n) {
        throw new Error(`the page ended (skivo exit ${ended}) after ${lines.length} of ${n} runner lines:\n` +
                        said.join("\n"));
      }
      return lines.slice(0, n);
    },
    // A long script runs for its length at the browser's frame rate or slower:
    // such a caller passes more patience.
    async exitCode(patience = patienceMs) {
      await until(() => ended !== null, () => "the title skivo exit N", patience);
      return ended;
    },
  };
}

// The page address that runs tests/web/scripts/NAME with the given options.
export function scriptUrl(base, name, options = {}) {
  const query = new URLSearchParams({script: `tests/${name}`, ...options});
  return `${base}index.html?${query}`;
}

// Runs a script in a fresh page of the context; its lines and exit code.
export async function runScript(context, base, name, options = {}) {
  const page = await context.newPage();
  const w = await watch(page);
  await page.goto(scriptUrl(base, name, options));
  const code = await w.exitCode();
  await page.close();
  return {code, lines: w.lines};
}

// The dump lines a runner printed (one JSON object each).
export function dumps(lines) {
  return lines.filter((l) => l.startsWith("{")).map((l) => JSON.parse(l));
}
