// The site kept by its service worker, in Debian's headless Chromium: a tablet that opened the
// game once starts it and plays with no network, even after the browser restarts; a new build
// deployed while a game runs waits until the next start, and never mixes with the old one; where
// the browser offers no service worker the game plays as before.
import { afterEach, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import {
  appendFileSync, cpSync, mkdtempSync, readdirSync, renameSync, rmSync, symlinkSync, utimesSync,
} from "node:fs";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import {
  BROWSER, SHOTS, answerCurrentQuestion, builds, checkAccessibility, closeWhatIsLeft,
  downloadedLogs, keepTrack, openCornerByTouch, openPage, openTablet, playFirstLevelByTouch, siteKept,
} from "./game_page.mjs";

afterEach(closeWhatIsLeft);

const SITE = process.env.TAVLO_SITE ?? "build/web-site";
const WORKER_TEMPLATE = "time_orientation/web/service-worker.js";

test("a tablet that opened the game once starts it with no network, plays by touch and keeps its records, also after the browser restarts", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    let context = await openTablet(profile);
    let page = context.pages()[0] ?? await context.newPage();
    const { problems } = await openPage(page);
    const build = await siteKept(page);
    assert.deepEqual(await builds(page), { page: build, program: build });
    await playFirstLevelByTouch(page);

    // The Wi-Fi drops; the page is opened again and everything it needs comes from the kept site.
    await context.setOffline(true);
    const fromNetwork = [];
    page.on("response", (response) => {
      if (!response.fromServiceWorker()) fromNetwork.push(response.url());
    });
    await page.clock.setFixedTime(new Date("2028-12-31T21:05:00Z"));
    await page.reload();
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.equal(await page.evaluate(() => navigator.onLine), false);
    assert.deepEqual(fromNetwork, []);
    assert.deepEqual(await builds(page), { page: build, program: build });
    await playFirstLevelByTouch(page);
    await context.close();

    // Switched on in the morning, still without a network.
    context = keepTrack(await chromium.launchPersistentContext(profile, {
      ...BROWSER, viewport: { width: 1024, height: 600 }, timezoneId: "UTC", hasTouch: true,
      acceptDownloads: true, offline: true,
    }));
    page = context.pages()[0] ?? await context.newPage();
    const later = await openPage(page);
    await page.clock.setFixedTime(new Date("2028-12-31T21:10:00Z"));
    const logs = await downloadedLogs(page, profile);
    const [header, ...rows] = logs.sessions;
    assert.deepEqual(rows.map((row) => row[header.indexOf("started_at")]),
      ["2028-12-31T21:00:00", "2028-12-31T21:05:00"]);
    assert.equal(logs.answers.length, 7, "the header and both levels' three answers");
    // What the browser says of a page it cannot reach is the only problem allowed.
    assert.deepEqual([...problems, ...later.problems].filter((problem) =>
      !problem.includes("ERR_INTERNET_DISCONNECTED")), []);
  } finally {
    await closeWhatIsLeft();
    rmSync(profile, { recursive: true, force: true });
  }
});

// A port nobody listens on.
async function freePort() {
  const server = createServer();
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  await new Promise((resolve) => server.close(resolve));
  return port;
}

// A static host serving the folder served (a link to a build's folder, swapped to deploy).
async function startHost(folder) {
  const port = await freePort();
  const host = spawn("python3", ["-m", "http.server", String(port), "--bind", "127.0.0.1",
    "--directory", folder], { stdio: "ignore" });
  keepTrack({ close: async () => host.kill() });
  const address = `http://127.0.0.1:${port}/`;
  for (let tenth = 0; tenth < 100; ++tenth) {
    if (await fetch(address).then((answer) => answer.ok, () => false)) return address;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail("the static host did not start");
}

// Puts a build's folder where the host serves, in one step, as a deploy does: its files newer than
// the last (the host answers a browser's "changed since?" by their times, to the second).
function deploy(folder, served) {
  const later = new Date(Date.now() + 60000);
  for (const name of readdirSync(folder, { recursive: true })) utimesSync(join(folder, name), later, later);
  const link = `${served}.next`;
  symlinkSync(folder, link);
  renameSync(link, served);
}

const NEXT_MARK = "/* the next build */";

// The style sheet as the page asks for it, under its build's name.
async function pageStyle(page) {
  return page.evaluate(async () => (await fetch(document.querySelector('link[rel="stylesheet"]').href)).text());
}

async function cornerNote(page) {
  await openCornerByTouch(page);
  return page.locator("#people-note").textContent();
}

async function leaveCorner(page) {
  await page.locator('#people-controls [data-action="back"]').tap();
  await page.locator("#menu").waitFor({ state: "visible" });
}

test("a new build deployed during a game waits: the game goes on in its own build, the next start runs the new one, never a mix", async () => {
  const work = mkdtempSync(join(tmpdir(), "tavlo-builds-"));
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    // This build and the next: one more line in the style sheet, stamped as the build stamps.
    cpSync(SITE, join(work, "a"), { recursive: true });
    cpSync(SITE, join(work, "b"), { recursive: true });
    appendFileSync(join(work, "b", "page.css"), `${NEXT_MARK}\n`);
    const next = execFileSync("python3", ["scripts/stamp_site.py", join(work, "b"), WORKER_TEMPLATE],
      { encoding: "utf8" }).trim();
    const served = join(work, "served");
    symlinkSync(join(work, "a"), served);
    const address = await startHost(served);

    const context = await openTablet(profile);
    const page = context.pages()[0] ?? await context.newPage();
    const { problems } = await openPage(page, undefined, address);
    const first = await siteKept(page);
    assert.notEqual(first, next);
    assert.equal(await cornerNote(page), `버전 1.0.0 (${first.slice(0, 8)})`);
    await leaveCorner(page);
    await page.locator('#menu [data-action="start"]').tap();
    await answerCurrentQuestion(page, true);

    // Deployed mid-game and found by the browser's look for a new worker: kept, and in charge.
    deploy(join(work, "b"), served);
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update());
    await page.waitForFunction(() => window.__tavloSite.waiting);
    assert.equal(await siteKept(page), next);
    // The game goes on in its own build, its files from its own build's copy.
    for (let question = 1; question < 3; ++question) await answerCurrentQuestion(page, true);
    assert.deepEqual(await builds(page), { page: first, program: first });
    assert.ok(!(await pageStyle(page)).includes(NEXT_MARK), "a file of the next build reached this one");
    await page.locator('#modal-primary[data-action="next"]').waitFor();
    await page.locator("#modal-secondary").tap();
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.equal(await cornerNote(page),
      `버전 1.0.0 (${first.slice(0, 8)})  ·  새 버전이 준비되었습니다. 다시 열면 바뀝니다.`);
    await page.screenshot({ path: `${SHOTS}/tablet-corner-new-version.png` });
    await checkAccessibility(page, "the corner, a new version waiting");
    await leaveCorner(page);

    // A window opened now starts on the new build; this one keeps its own.
    const second = await context.newPage();
    await second.goto(address);
    await second.locator("#elsewhere").waitFor({ state: "visible" });
    assert.deepEqual(await builds(second), { page: next, program: next });
    await second.close();
    assert.deepEqual((await page.evaluate(() => caches.keys())).sort(),
      [`tavlo-site-${first}`, `tavlo-site-${next}`].sort(), "the running build's copy stays");

    // The next start runs the new build: page, program and files of it alone.
    await page.reload();
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.deepEqual(await builds(page), { page: next, program: next });
    assert.ok((await pageStyle(page)).includes(NEXT_MARK));
    assert.equal(await cornerNote(page), `버전 1.0.0 (${next.slice(0, 8)})`);
    await leaveCorner(page);
    // The old build's copy goes once no page runs it, and the records it wrote are all there.
    await page.waitForFunction(async (kept) => {
      const names = await caches.keys();
      return names.length === 1 && names[0] === kept;
    }, `tavlo-site-${next}`);
    const logs = await downloadedLogs(page, profile);
    assert.equal(logs.answers.length, 4, "the header and the level's three answers");
    assert.deepEqual(problems, []);
  } finally {
    await closeWhatIsLeft();
    rmSync(work, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
});

test("where the browser offers no service worker, the page plays from the network as before", async () => {
  const browser = keepTrack(await chromium.launch(BROWSER));
  const context = await browser.newContext({
    viewport: { width: 1024, height: 600 }, timezoneId: "UTC", hasTouch: true, serviceWorkers: "block",
  });
  const page = await context.newPage();
  const { problems } = await openPage(page);
  const { page: build, program } = await builds(page);
  assert.equal(program, build);
  await playFirstLevelByTouch(page);
  assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
  assert.deepEqual(problems, []);
});
