// Pictures of the game in headless Chromium for docs/screens: a phone's page
// (390 x 844 points at pixel ratio 2) and a desktop's (1280 x 800), each an
// endless run on seed 1 with the built-in player at the wheel.
//
//   node tests/web/screens.mjs [OUTPUT_DIR]    # after scripts/web build
import {join} from "node:path";
import {serve, freshProfile, removeProfile, openBrowser, watch, scriptUrl, root} from "./harness.mjs";

const out = process.argv[2] || join(root, "docs/screens");
const server = await serve();
try {
  for (const [name, size] of [["web-phone.png", {width: 390, height: 844, scale: 2, touch: true}],
                              ["web-desktop.png", {width: 1280, height: 800, scale: 1}]]) {
    const profile = freshProfile();
    const browser = await openBrowser(profile, size);
    const page = await browser.newPage();
    const w = await watch(page);
    await page.goto(scriptUrl(server.url, "screens.txt", {seed: 1, ads: "none"}));
    await w.waitLines(1);
    await page.screenshot({path: join(out, name)});
    console.log("screens: " + join(out, name));
    await browser.close();
    removeProfile(profile);
  }
} finally {
  await server.close();
}
