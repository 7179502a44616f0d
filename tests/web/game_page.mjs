// What the browser tests share: Debian's Chromium as they launch it, the game's page at the pinned
// moment (Sunday 31 December 2028, 21:00 UTC) and the steps a player or a carer takes on it.
import assert from "node:assert/strict";
import { mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { zipRows } from "./records_archive.mjs";

export const URL = process.env.TAVLO_URL ?? "http://127.0.0.1:8089/";

export const ANSWERS = {
  "오늘은 무슨 요일인가요?": "일요일",
  "지금은 어느 계절인가요?": "겨울",
  "지금은 하루 중 언제인가요?": "밤",
  "지금은 몇 월인가요?": "12월",
  "올해는 몇 년도인가요?": "2028년",
  "오늘은 며칠인가요?": "31일",
  "내일은 무슨 요일인가요?": "월요일",
};

export const SHOTS = process.env.TAVLO_SCREENSHOTS ?? "build/web-screenshots";
mkdirSync(SHOTS, { recursive: true });

export const BROWSER = {
  executablePath: "/usr/bin/chromium",
  // The machine's own voices stay out of the tests: the speech test brings its stand-in.
  args: ["--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-speech-api",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"],
};

// The browsers and contexts the tests open. Whatever a test that failed half way left open is
// closed after it: a browser left running would keep the test runner waiting for ever.
const opened = new Set();
export function keepTrack(closable) {
  opened.add(closable);
  return closable;
}
export async function closeWhatIsLeft() {
  for (const closable of opened) await closable.close().catch(() => {});
  opened.clear();
}

// The game's page at the pinned moment, with the page's errors collected: the site at URL, or
// at address.
export async function openPage(page, beforeLoad, address = URL) {
  const problems = [];
  page.on("console", (message) => {
    if (message.type() === "error") problems.push(message.text());
  });
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.clock.setFixedTime(new Date("2028-12-31T21:00:00Z"));
  if (beforeLoad) await page.addInitScript(beforeLoad);
  const started = Date.now();
  await page.goto(address);
  await page.locator("#menu").waitFor({ state: "visible" });
  return { problems, firstStateMs: Date.now() - started };
}

// The blocks over the canvas: the prompt first, then one per answer button.
export async function blocks(page) {
  return page.locator(".block").evaluateAll((elements) => elements.map((element) => ({
    text: element.textContent,
    box: element.getBoundingClientRect().toJSON(),
  })));
}

// Answers right with a real click on the canvas under the answer's text, or a tap.
export async function answerCurrentQuestion(page, tap = false) {
  await page.locator(".block").first().waitFor();
  const [prompt, ...options] = await blocks(page);
  const answer = ANSWERS[prompt.text];
  assert.ok(answer, `unknown question ${prompt.text}`);
  const option = options.find((candidate) => candidate.text === answer);
  assert.ok(option, `no option ${answer} among ${options.map((o) => o.text)}`);
  const x = option.box.x + option.box.width / 2;
  const y = option.box.y + option.box.height / 2;
  await (tap ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
  await page.locator("#toast").filter({ hasText: "맞았습니다." }).waitFor();
  await page.locator("#toast").filter({ hasText: "맞았습니다." }).waitFor({ state: "hidden" });
}

// A 1024x600 touch tablet whose browser keeps its profile (and so its storage) in profile.
export async function openTablet(profile) {
  return keepTrack(await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1024, height: 600 }, timezoneId: "UTC", hasTouch: true,
    acceptDownloads: true,
  }));
}

// Runs body on a tablet of a fresh profile: its context, its first page and the profile's folder,
// closed and removed afterwards whatever happens.
export async function onFreshTablet(body) {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  const context = await openTablet(profile);
  try {
    const page = context.pages()[0] ?? await context.newPage();
    return await body({ context, page, profile });
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

// Holds a page button down for two seconds and a little more with a real finger.
export async function holdByTouch(page, selector) {
  const box = await page.locator(selector).boundingBox();
  const point = { x: box.x + box.width / 2, y: box.y + box.height / 2 };
  const cdp = await page.context().newCDPSession(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [point] });
  await page.waitForTimeout(2300);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// Opens the carer's corner by holding its door two seconds with a finger: the menu's door, or the
// picker's when the picker shows.
export async function openCornerByTouch(page) {
  const onMenu = await page.locator('#menu [data-action="corner"]').isVisible();
  await holdByTouch(page, onMenu ? '#menu [data-action="corner"]' : '#people-controls [data-action="corner"]');
  await page.locator("#people-title").filter({ hasText: "관리" }).waitFor();
}

// Adds a person in the carer's corner as a carer does on a tablet: the name typed into the field
// (as an input method commits it), then "저장".
export async function addInCorner(page, name) {
  await page.locator('#people-controls [data-action="add"]').tap();
  await page.locator("#people-name").waitFor({ state: "visible" });
  await page.locator("#people-name").tap();
  await page.keyboard.insertText(name);
  await page.locator('#people-controls [data-action="save"]').tap();
  await page.locator("#people-message").filter({ hasText: `${name} 님을 더했습니다.` }).waitFor();
}

export async function pickPlayer(page, name) {
  await page.locator("#people-title").filter({ hasText: "누가 하시나요?" }).waitFor();
  await page.locator("#people-controls .tile", { hasText: name }).tap();
  await page.locator("#menu-player").filter({ hasText: `${name} 님` }).waitFor();
}

// The service worker keeps the site and is in charge of the page (service-worker.js); the build
// it keeps.
export async function siteKept(page) {
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page.evaluate(async () => {
    const channel = new MessageChannel();
    const answer = new Promise((resolve) => { channel.port1.onmessage = (event) => resolve(event.data); });
    navigator.serviceWorker.controller.postMessage("build", [channel.port2]);
    return answer;
  });
}

// The builds of the page and of the program it runs.
export const builds = (page) => page.evaluate(() => ({
  page: document.querySelector('meta[name="tavlo-build"]').content,
  program: window.Module.tavloBuild,
}));

export async function playFirstLevelByTouch(page) {
  await page.locator('#menu [data-action="start"]').tap();
  for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page, true);
  await page.locator('#modal-primary[data-action="next"]').waitFor();
  await page.locator("#modal-secondary").tap();
  await page.locator("#menu").waitFor({ state: "visible" });
}

// The records' two logs as the records screen downloads them, as rows.
export async function downloadedLogs(page, folder) {
  await page.locator("#canvas").focus();
  await page.keyboard.press("r");
  await page.locator("#records").waitFor({ state: "visible" });
  const [download] = await Promise.all([
    page.waitForEvent("download"), page.locator("#download-records").click(),
  ]);
  const archive = join(folder, `records-${Date.now()}.zip`);
  await download.saveAs(archive);
  await page.locator("#close-records").click();
  return {
    sessions: zipRows(archive, "kelmi_34_time_orientation_sessions.csv"),
    answers: zipRows(archive, "kelmi_34_time_orientation_answers.csv"),
  };
}

// A browser of its own with the game's page in a new context.
export async function openGame(viewport, beforeLoad, contextOptions = {}) {
  const browser = keepTrack(await chromium.launch(BROWSER));
  const context = await browser.newContext({ viewport, timezoneId: "UTC", ...contextOptions });
  const page = await context.newPage();
  const { problems, firstStateMs } = await openPage(page, beforeLoad);
  return { browser, page, problems, firstStateMs };
}

const AXE = readFileSync(new globalThis.URL("node_modules/axe-core/axe.min.js", import.meta.url),
  "utf8");

// axe-core's findings of impact "serious" or "critical" on what the page shows now.
export async function checkAccessibility(page, where) {
  await page.evaluate(AXE);
  const violations = await page.evaluate(async () => (await window.axe.run(document, {
    resultTypes: ["violations"],
  })).violations.filter((found) => ["serious", "critical"].includes(found.impact))
    .map((found) => `${found.id}: ${found.nodes.map((node) => node.target.join(" ")).join(", ")}`));
  assert.deepEqual(violations, [], `axe-core on ${where}`);
}
