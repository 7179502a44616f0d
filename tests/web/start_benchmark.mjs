// The page's start on a slow tablet: Chromium at 1024x600 with its CPU slowed four times, from the
// navigation to the menu shown, at the first visit of a fresh profile and at the visits after it
// (the site kept by the browser). Prints the figures; it fails only when the game does not start.
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { BROWSER, URL } from "./game_page.mjs";

const RUNS = Number(process.env.TAVLO_START_RUNS ?? 5);
const THROTTLE = 4;

// Milliseconds from the navigation's start to the first frame that shows the menu.
async function startMs(page, reload) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: THROTTLE });
  await (reload ? page.reload({ waitUntil: "commit" }) : page.goto(URL, { waitUntil: "commit" }));
  const ms = await page.waitForFunction(() => {
    const menu = document.getElementById("menu");
    return menu && !menu.hidden ? performance.now() : null;
  }, null, { polling: "raf", timeout: 60000 }).then((handle) => handle.jsonValue());
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 1 });
  await cdp.detach();
  return ms;
}

const first = [];
const repeat = [];
for (let run = 0; run < RUNS; ++run) {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-start-"));
  const context = await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1024, height: 600 }, hasTouch: true,
  });
  try {
    const page = context.pages()[0] ?? await context.newPage();
    first.push(await startMs(page, false));
    // What the first visit left to keep (the worker's copy, compiled code) settles before the next.
    await page.waitForTimeout(2000);
    for (let again = 0; again < 3; ++again) repeat.push(await startMs(page, true));
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const shown = (values) => `median ${Math.round(median(values))} ms (${values.map(Math.round).join(", ")})`;
console.log(`browser start at ${THROTTLE}x CPU slowdown, 1024x600: first visit ${shown(first)}`);
console.log(`browser start at ${THROTTLE}x CPU slowdown, 1024x600: repeat visit ${shown(repeat)}`);
