// A tablet of a centre, by touch in Debian's headless Chromium against the real Apache the test
// script started (scripts/test-centre.sh): the page comes from the centre's server, joins it in the
// carer's corner, and sends each session sealed; with the server down the page starts from the site
// the tablet keeps, and a session played then waits through a restart and goes by itself when the
// server is back. The script then plays the desktop game as the
// same player and fetches both devices' sessions on the staff computer. Then a tablet whose browser
// trusts the centre's own certificate authority plays from the same kind of server over HTTPS.
import { afterEach, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import {
  BROWSER, URL, addInCorner, checkAccessibility, closeWhatIsLeft, keepTrack, onFreshTablet,
  openCornerByTouch, openPage, pickPlayer, playFirstLevelByTouch,
} from "./game_page.mjs";

afterEach(closeWhatIsLeft);

const SHOTS = process.env.TAVLO_SCREENSHOTS ?? "build/web-screenshots";
const CENTRE = process.env.TAVLO_CENTRE_FOLDER;
const SCRIPT = process.env.TAVLO_CENTRE_SCRIPT;
const DEVICE = "tab-web";
const inbox = () => join(CENTRE, "centre", "inbox", DEVICE);
const sent = () => (existsSync(inbox()) ? readdirSync(inbox()) : []).length;

async function waitFor(what, check, seconds = 30) {
  for (let tenth = 0; tenth < seconds * 10; ++tenth) {
    if (check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`${what} within ${seconds} seconds`);
}

async function tapControl(page, action) {
  await page.locator(`#people-controls [data-action="${action}"]`).tap();
}

// Types one field of "기관 연결" and saves it.
async function enterField(page, action, text) {
  await tapControl(page, action);
  await page.locator("#people-name").waitFor({ state: "visible" });
  await page.locator("#people-name").fill("");
  await page.locator("#people-name").tap();
  await page.keyboard.insertText(text);
  await tapControl(page, "save");
  await page.locator("#people-controls [data-action=\"centre-join\"]").waitFor();
}

// Types the folder's address, the device's name and its password on "기관 연결" (the password
// field a password field, empty), and joins.
async function joinCentre(page, address) {
  await enterField(page, "centre-edit:address", address);
  await enterField(page, "centre-edit:user", DEVICE);
  await tapControl(page, "centre-edit:password");
  await page.locator("#people-label").filter({ hasText: "비밀번호" }).waitFor();
  assert.equal(await page.locator("#people-name").getAttribute("type"), "password");
  assert.equal(await page.locator("#people-name").inputValue(), "");
  await page.locator("#people-name").tap();
  await page.keyboard.insertText(process.env.TAVLO_DEVICE_PASSWORD);
  await tapControl(page, "save");
  await tapControl(page, "centre-join");
  await page.locator("#people-message")
    .filter({ hasText: "연결했습니다. 지문을 기관 컴퓨터의 것과 견주어 보세요." }).waitFor();
}

async function openCentrePage(page) {
  await openCornerByTouch(page);
  await tapControl(page, "centre");
  await page.locator("#people-title").filter({ hasText: "기관 연결" }).waitFor();
}

async function leaveCorner(page) {
  await tapControl(page, "back");
  await page.locator("#people-title").filter({ hasText: "관리" }).waitFor();
  await tapControl(page, "back");
}

const lines = async (page) => (await page.locator("#people-lines").innerText()).split("\n");

test("a tablet joins the centre by touch and its sessions arrive once; with the server down it starts from the kept site, and the waiting session goes by itself when the server is back", () => onFreshTablet(async ({ page }) => {
  // The page itself comes from the centre's server.
  const { problems } = await openPage(page);

  await openCornerByTouch(page);
  await addInCorner(page, "김영희");
  await tapControl(page, "centre");
  await page.locator("#people-title").filter({ hasText: "기관 연결" }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-centre-empty.png` });
  await joinCentre(page, `${URL}centre`);
  // The fingerprint the staff computer's key gives, for the carer to compare.
  assert.ok((await lines(page)).some((line) =>
    line === `기관 열쇠 지문: ${process.env.TAVLO_FINGERPRINT}`), (await lines(page)).join(" | "));
  await page.locator("#people-lines > div .status.good").waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-centre-joined.png` });
  await checkAccessibility(page, "the centre page, connected");
  await leaveCorner(page);

  const code = (await page.locator("#people-controls .tile", { hasText: "김영희" })
    .getAttribute("data-action")).replace("pick:", "");
  writeFileSync(process.env.TAVLO_PLAYER_CODE_FILE, code);
  await pickPlayer(page, "김영희");
  await playFirstLevelByTouch(page);
  await waitFor("the first session on the server", () => sent() === 1);

  // The server goes down; the page, reloaded, comes from the site the tablet keeps.
  execFileSync("bash", [SCRIPT, "stop", CENTRE]);
  await page.clock.setFixedTime(new Date("2028-12-31T21:10:00Z"));
  await page.reload();
  await pickPlayer(page, "김영희");
  await playFirstLevelByTouch(page);
  await openCentrePage(page);
  await page.locator("#people-lines > div .status.waiting").filter({
    hasText: "보낼 기록 1개가 기다립니다",
  }).waitFor();
  await page.locator("#people-lines > div").filter({
    hasText: "서버에 닿지 않습니다. 주소와 네트워크를 확인하세요. 서버에 닿으면 저절로 보냅니다.",
  }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-centre-waiting.png` });
  await checkAccessibility(page, "the centre page, records waiting");
  // Switched off and on again while the server is still down: the session still waits.
  await page.reload();
  await page.locator("#people-title").filter({ hasText: "누가 하시나요?" }).waitFor();
  await openCentrePage(page);
  await page.locator("#people-lines > div").filter({ hasText: "보낼 기록 1개가 기다립니다" }).waitFor();

  // The server is back: the session goes by itself, nobody touching anything.
  execFileSync("bash", [SCRIPT, "start", CENTRE]);
  await waitFor("both sessions on the server", () => sent() === 2, 90);
  await page.locator("#people-lines > div .status.good").filter({ hasText: "연결됨  ·  모두 보냈습니다" })
    .waitFor({ timeout: 30000 });
  // The page reported no error but the connections refused while the server was down.
  assert.deepEqual(problems.filter((problem) => !problem.includes("ERR_CONNECTION_REFUSED")
    && !problem.includes("Failed to load resource")), []);
}));

// The centre's server over HTTPS (centre-server.sh setup --https): the tablet's browser trusts the
// centre's authority, installed in its certificate store (the NSS database under TAVLO_HTTPS_HOME),
// and nothing else; the page comes from the server, joins it and its session arrives sealed.
test("over HTTPS a tablet that trusts the centre's authority loads the page, joins and sends", {
  skip: !process.env.TAVLO_HTTPS_URL && "the script's HTTPS step runs it",
}, async () => {
  const https = process.env.TAVLO_HTTPS_URL;
  const folder = process.env.TAVLO_HTTPS_FOLDER;
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  const context = keepTrack(await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1024, height: 600 }, timezoneId: "UTC", hasTouch: true,
    env: { ...process.env, HOME: process.env.TAVLO_HTTPS_HOME },
  }));
  try {
    const page = context.pages()[0] ?? await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(String(error)));
    await page.clock.setFixedTime(new Date("2028-12-31T21:00:00Z"));
    const answer = await page.goto(https);
    assert.equal(answer.status(), 200);
    const secured = await answer.securityDetails();
    assert.match(secured?.protocol ?? "", /^TLS/);
    assert.match(secured?.issuer ?? "", /^Tavlo centre authority/);
    await page.locator("#menu").waitFor({ state: "visible" });

    await openCornerByTouch(page);
    await addInCorner(page, "박철수");
    await tapControl(page, "centre");
    await page.locator("#people-title").filter({ hasText: "기관 연결" }).waitFor();
    await joinCentre(page, `${https}centre`);
    // No warning about passwords travelling readable.
    assert.ok(!(await lines(page)).some((line) => line.startsWith("주의:")), (await lines(page)).join(" | "));
    await leaveCorner(page);
    await pickPlayer(page, "박철수");
    await playFirstLevelByTouch(page);
    const box = join(folder, "centre", "inbox", DEVICE);
    await waitFor("the session on the HTTPS server",
      () => (existsSync(box) ? readdirSync(box) : []).length === 1);
    assert.deepEqual(problems, []);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
