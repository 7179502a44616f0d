// Plays the browser build in Debian's headless Chromium with the clock fixed at Sunday 31 December
// 2028, 21:00, through the page's buttons and real mouse clicks on the canvas. Needs the site built
// by scripts/build-web.sh served at TAVLO_URL (scripts/test-web.sh does both).
import { afterEach, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";
import { zipLines, zipRows } from "./records_archive.mjs";
import {
  ANSWERS, BROWSER, SHOTS, URL, addInCorner, answerCurrentQuestion, blocks, checkAccessibility,
  closeWhatIsLeft, downloadedLogs, holdByTouch, keepTrack, onFreshTablet, openCornerByTouch, openGame,
  openPage, pickPlayer, playFirstLevelByTouch, siteKept,
} from "./game_page.mjs";

afterEach(closeWhatIsLeft);

// The records the page downloads from a player's records screen, saved in the profile's folder.
async function downloadRecordsOf(page, profile, name) {
  await pickPlayer(page, name);
  await page.locator('#menu [data-action="records"]').tap();
  await page.locator("#records").waitFor({ state: "visible" });
  const [download] = await Promise.all([
    page.waitForEvent("download"), page.locator("#download-records").tap(),
  ]);
  const archive = join(profile, "records.zip");
  await download.saveAs(archive);
  return archive;
}

// A browser that keeps its profile (and so its storage) in profile between launches.
async function openKeptGame(profile) {
  const context = keepTrack(await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1200, height: 750 }, timezoneId: "UTC", acceptDownloads: true,
  }));
  const page = context.pages()[0] ?? await context.newPage();
  const { problems } = await openPage(page);
  return { context, page, problems };
}

// The CPU time, in seconds, that each of the browser's renderer and GPU processes under root has
// used, by process id. Linux counts it in /proc in ticks of 1/100 s.
function pageCpuSeconds(root) {
  const parents = new Map();
  const ticks = new Map();
  const kinds = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(name), Number(fields[1]));
      ticks.set(Number(name), Number(fields[11]) + Number(fields[12]));
      kinds.set(Number(name), readFileSync(`/proc/${name}/cmdline`, "utf8"));
    } catch {
      // The process ended while being read.
    }
  }
  const descends = (pid) => {
    for (let at = pid; at > 1; at = parents.get(at) ?? 0) if (at === root) return true;
    return false;
  };
  const used = new Map();
  for (const [pid, count] of ticks) {
    if (descends(pid) && /--type=(renderer|gpu-process)/.test(kinds.get(pid))) {
      used.set(pid, count / 100);
    }
  }
  return used;
}

// Share of one core that the page's processes use over ten seconds in which nothing happens. The
// browsers this test launches are its own children.
async function stillCpuShare() {
  const root = process.pid;
  const before = pageCpuSeconds(root);
  await new Promise((resolve) => setTimeout(resolve, 10000));
  let seconds = 0;
  for (const [pid, used] of pageCpuSeconds(root)) {
    seconds += used - (before.get(pid) ?? used);
  }
  return seconds / 10;
}

// The smallest font size, in CSS pixels as shown, of the visible page texts under the selectors.
async function smallestText(page, selectors) {
  return page.evaluate((chosen) => {
    const scale = document.getElementById("canvas").getBoundingClientRect().width / 1440;
    let smallest = Infinity;
    for (const element of document.querySelectorAll(chosen)) {
      const hasText = [...element.childNodes].some((node) => node.nodeType === 3 && node.textContent.trim());
      if (!hasText || element.getClientRects().length === 0 || element.closest(".visually-hidden")) continue;
      smallest = Math.min(smallest, parseFloat(getComputedStyle(element).fontSize) * scale);
    }
    return smallest;
  }, selectors);
}

// What the visible page shows that old eyes and fingers would miss: each button whose edge stands
// under 3:1 against what lies around it (its computed border colour against the first background
// behind it), each target under 44 CSS pixels either way, each word of a text broken over two
// lines (the word's range has more than one line box), and each Latin word in a summary.
async function pageFaults(page) {
  return page.evaluate(() => {
    const channels = (colour) => colour.match(/[\d.]+/g).map(Number);
    const luminance = (colour) => {
      const [r, g, b] = channels(colour).map((value) => value / 255)
        .map((share) => (share <= 0.03928 ? share / 12.92 : ((share + 0.055) / 1.055) ** 2.4));
      return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const ratio = (one, other) => {
      const [light, dark] = [luminance(one), luminance(other)].sort((a, b) => b - a);
      return (light + 0.05) / (dark + 0.05);
    };
    const around = (element) => {
      for (let parent = element.parentElement; parent; parent = parent.parentElement) {
        const colour = getComputedStyle(parent).backgroundColor;
        const alpha = channels(colour)[3];
        if (alpha === undefined || alpha > 0.5) return colour;
      }
      return getComputedStyle(document.body).backgroundColor;
    };
    const shown = (element) => element.getClientRects().length > 0
      && getComputedStyle(element).visibility !== "hidden" && !element.closest("[hidden], .visually-hidden");
    const faults = [];
    for (const button of document.querySelectorAll("button")) {
      if (!shown(button)) continue;
      const style = getComputedStyle(button);
      const edge = ratio(style.borderLeftColor, around(button));
      const fill = ratio(style.backgroundColor, around(button));
      if (Math.max(edge, fill) < 3) faults.push(`edge ${edge.toFixed(2)}:1: ${button.textContent}`);
      const box = button.getBoundingClientRect();
      if (box.width < 44 || box.height < 44) {
        faults.push(`target ${box.width.toFixed(0)}x${box.height.toFixed(0)}: ${button.textContent}`);
      }
    }
    const walker = document.createTreeWalker(document.getElementById("stage"), NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      if (!node.parentElement || !shown(node.parentElement)) continue;
      const text = node.textContent;
      for (const word of text.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(node, word.index);
        range.setEnd(node, word.index + word[0].length);
        const lines = new Set([...range.getClientRects()].filter((rect) => rect.width > 0)
          .map((rect) => Math.round(rect.top)));
        if (lines.size > 1) faults.push(`broken inside: ${word[0]}`);
      }
    }
    const modal = document.getElementById("modal");
    if (shown(modal) && /[A-Za-z]{2,}/.test(modal.innerText)) faults.push(`Latin: ${modal.innerText}`);
    return faults;
  });
}

// How many canvas pixels have the focus ring's colour.
async function ringPixels(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let count = 0;
    for (let index = 0; index < data.length; index += 4) {
      if (data[index] === 199 && data[index + 1] === 110 && data[index + 2] === 0) count += 1;
    }
    return count;
  });
}

test("the guide opens with I, shows its whole text, scrolls by the wheel and the keys, links the research and closes with Escape; the wrong answer's toast shows", async () => {
  const { browser, page, problems } = await openGame({ width: 1440, height: 900 });
  try {
    await page.locator("#canvas").focus();
    await page.keyboard.press("i");
    await page.locator("#guide").waitFor({ state: "visible" });
    assert.equal(await page.locator("#guide-title").textContent(), "Tavlo 안내");
    const text = page.locator("#guide-text");
    for (const part of ["연구 힌트", "조작 방법", "치매를 진단하거나 치료하지 않습니다"]) {
      assert.ok((await text.textContent()).includes(part), `the guide holds "${part}"`);
    }
    await page.screenshot({ path: `${SHOTS}/guide.png` });
    await checkAccessibility(page, "the guide");
    const scrolled = () => text.evaluate((element) => element.scrollTop);
    assert.equal(await scrolled(), 0);
    const box = await text.boundingBox();
    await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
    await page.mouse.wheel(0, 400);
    await page.waitForFunction(() => document.getElementById("guide-text").scrollTop > 0);
    await page.keyboard.press("Home");
    await page.waitForFunction(() => document.getElementById("guide-text").scrollTop === 0);
    await page.keyboard.press("End");
    await page.waitForFunction(() => {
      const element = document.getElementById("guide-text");
      return element.scrollTop + element.clientHeight >= element.scrollHeight - 1;
    });
    // The research the guide names is on the site, as written and as a page to read.
    const link = page.locator("#guide-text a");
    assert.equal(await link.textContent(), "RESEARCH_BASIS.md");
    assert.equal(await link.getAttribute("target"), "_blank");
    const [research] = await Promise.all([page.context().waitForEvent("page"), link.click()]);
    await research.waitForLoadState();
    assert.ok((await research.locator("h1").textContent()).includes("Research basis"));
    assert.ok(await research.locator("a[href^='https://doi.org/']").count() > 10);
    await research.screenshot({ path: `${SHOTS}/research.png` });
    await research.close();
    const markdown = await page.request.get(new globalThis.URL("RESEARCH_BASIS.md", URL).href);
    assert.equal(markdown.status(), 200);
    assert.ok((await markdown.text()).includes("## 참고 문헌"));
    await page.locator("#canvas").focus();
    await page.keyboard.press("Escape");
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.ok(await page.locator("#guide").isHidden());

    await page.keyboard.press("Space");
    await page.locator("#hud").waitFor({ state: "visible" });
    const [prompt, ...options] = await blocks(page);
    const wrong = options.find((option) => option.text !== ANSWERS[prompt.text]);
    await page.mouse.click(wrong.box.x + wrong.box.width / 2, wrong.box.y + wrong.box.height / 2);
    await page.locator("#toast").filter({ hasText: "괜찮습니다" }).waitFor();
    // The right answer is named on the page and outlined in green on the canvas beneath it.
    const right = (await blocks(page)).find((block) => block.text === `${ANSWERS[prompt.text]} · 정답`);
    assert.ok(right, (await blocks(page)).map((block) => block.text).join(" | "));
    const edge = await page.evaluate(({ x, y }) => {
      const canvas = document.getElementById("canvas");
      const box = canvas.getBoundingClientRect();
      const scale = canvas.width / box.width;
      const pixel = canvas.getContext("2d").getImageData(Math.round((x - box.left) * scale),
        Math.round((y - box.top) * scale), 1, 1).data;
      return [pixel[0], pixel[1], pixel[2]];
    }, { x: right.box.x + right.box.width / 2, y: right.box.y + 3 });
    assert.deepEqual(edge, [46, 125, 79], "the right answer's green along its edge");
    await page.screenshot({ path: `${SHOTS}/wrong.png` });
    await checkAccessibility(page, "the wrong answer's toast");
    await page.keyboard.press("Escape");
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test("a still page asks for no frames, and a focus move copies only the two rings", async () => {
  // Counts the animation frames the page asks for: the game's loop asks for one each frame while
  // it runs, and none while it sleeps.
  const countFrames = () => {
    const ask = window.requestAnimationFrame.bind(window);
    window.__framesAsked = 0;
    window.requestAnimationFrame = (callback) => {
      window.__framesAsked += 1;
      return ask(callback);
    };
  };
  const { browser, page: game, problems } = await openGame({ width: 1024, height: 600 },
    countFrames);
  // The frames asked for, and the share of one core the page's processes use, over ten seconds
  // in which nothing happens. The share depends on the machine: it is reported, not judged.
  const still = async () => {
    await game.waitForTimeout(1000);
    const before = await game.evaluate(() => window.__framesAsked);
    const share = await stillCpuShare();
    return { frames: (await game.evaluate(() => window.__framesAsked)) - before, share };
  };
  const percent = (share) => `${(share * 100).toFixed(2)}%`;
  try {
    const menu = await still();
    await game.locator('#menu [data-action="today"]').click();
    await game.locator("#today").waitFor({ state: "visible" });
    await game.mouse.move(5, 5);
    const board = await still();
    await game.locator("#close-today").click();
    await game.locator('#menu [data-action="start"]').click();
    await game.locator(".block").first().waitFor();
    await game.mouse.move(5, 5);
    const question = await still();
    console.log(`over 10 still seconds, frames asked and CPU of one core: menu ${menu.frames}, ` +
      `${percent(menu.share)}; today's board ${board.frames}, ${percent(board.share)}; ` +
      `question ${question.frames}, ${percent(question.share)}`);
    assert.equal(menu.frames, 0, "the still menu's loop sleeps");
    assert.equal(question.frames, 0, "the still question's loop sleeps");
    // The board wakes once a minute at most to look at the clock (every frame would be 600).
    assert.ok(board.frames <= 2, `today's board asked for ${board.frames} frames`);

    // Focus moves: each wakes the game for one frame that copies the rings' areas alone.
    await game.locator("#canvas").focus();
    const cdp = await game.context().newCDPSession(game);
    await cdp.send("Performance.enable");
    const taskSeconds = async () => (await cdp.send("Performance.getMetrics")).metrics
      .find((metric) => metric.name === "TaskDuration").value;
    const moves = 20;
    const askedBefore = await game.evaluate(() => window.__framesAsked);
    const before = await taskSeconds();
    const copied = [];
    const frameMs = [];
    for (let move = 0; move < moves; ++move) {
      const frames = await game.evaluate(() => window.__mireloPresented.frames);
      await game.keyboard.press(move % 2 === 0 ? "ArrowRight" : "ArrowLeft");
      await game.waitForFunction((count) => window.__mireloPresented.frames > count, frames);
      const stats = await game.evaluate(() => window.__mireloPresented);
      copied.push(stats.last);
      frameMs.push(stats.frameMs);
    }
    const perMoveMs = ((await taskSeconds()) - before) * 1000 / moves;
    const largest = Math.max(...copied);
    console.log(`pixels copied by each focus move: ${copied.join(" ")}`);
    const meanFrameMs = frameMs.reduce((sum, ms) => sum + ms, 0) / moves;
    console.log(`a focus move: its frame takes ${meanFrameMs.toFixed(2)} ms, ${largest} pixels ` +
      `copied (${(100 * largest / (1440 * 900)).toFixed(1)}% of the frame); the page's main ` +
      `thread, the test's own calls included, ${perMoveMs.toFixed(2)} ms per move`);
    assert.ok(largest > 0 && largest < 1440 * 900 / 10, `a focus move copied ${largest} pixels`);
    assert.ok(await game.evaluate(() => window.__framesAsked) > askedBefore,
      "the frames a focus move asks for are counted");
    assert.deepEqual(problems, []);

    // The same browser showing a blank page, for comparison.
    await game.goto("about:blank");
    await game.waitForTimeout(2000);
    console.log(`CPU of one core over 10 seconds of a blank page: ${percent(await stillCpuShare())}`);
  } finally {
    await browser.close();
  }
});

test("records survive a reload and a restarted browser, and download as one archive", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    let { context, page, problems } = await openKeptGame(profile);
    // The first level: three answers, then back to the menu from its summary.
    await page.locator('#menu [data-action="start"]').click();
    for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page);
    await page.locator("#modal").waitFor({ state: "visible" });
    await page.locator("#modal-secondary").click();
    await page.locator("#menu").waitFor({ state: "visible" });
    await page.screenshot({ path: `${SHOTS}/menu-with-records.png` });

    await page.reload();
    await page.locator("#menu").waitFor({ state: "visible" });
    await page.locator('#menu [data-action="records"]').click();
    await page.locator("#records").waitFor({ state: "visible" });
    assert.match(await page.locator("#records-lines").textContent(), /1일 게임을 했습니다/);
    await page.screenshot({ path: `${SHOTS}/records.png` });
    await checkAccessibility(page, "the records screen");
    assert.deepEqual(problems, []);
    await context.close();

    ({ context, page, problems } = await openKeptGame(profile));
    await page.locator("#canvas").focus();
    await page.keyboard.press("r");
    await page.locator("#records").waitFor({ state: "visible" });
    const lines = await page.locator("#records-lines li").allTextContents();
    assert.match(lines[1], /1일 게임을 했습니다/);
    assert.ok(lines.some((line) => /: 100%$/.test(line)), lines.join(" | "));
    const [download] = await Promise.all([
      page.waitForEvent("download"), page.locator("#download-records").click(),
    ]);
    assert.equal(download.suggestedFilename(), "tavlo-records-2028-12-31.zip");
    const archive = join(profile, "records.zip");
    await download.saveAs(archive);
    assert.deepEqual(zipLines(archive), [
      "kelmi_34_time_orientation_answers.csv 4",   // the header and three answers
      "kelmi_34_time_orientation_sessions.csv 2",  // the header and the stopped session
    ]);
    // A press on the canvas outside the page's buttons goes back to the menu.
    await page.mouse.click(100, 100);
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test("a level cut off by a reload gets one stopped row from its answers at the next start", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    let { context, page, problems } = await openKeptGame(profile);
    await page.locator('#menu [data-action="start"]').click();
    for (let question = 0; question < 2; ++question) await answerCurrentQuestion(page);
    await page.reload();  // in the middle of the level
    await page.locator("#menu").waitFor({ state: "visible" });
    await page.reload();  // a second start owes nothing more
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.deepEqual(problems, []);
    await context.close();

    ({ context, page, problems } = await openKeptGame(profile));
    await page.locator('#menu [data-action="records"]').click();
    const [download] = await Promise.all([
      page.waitForEvent("download"), page.locator("#download-records").click(),
    ]);
    const archive = join(profile, "records.zip");
    await download.saveAs(archive);
    const sessions = zipRows(archive, "kelmi_34_time_orientation_sessions.csv");
    const answers = zipRows(archive, "kelmi_34_time_orientation_answers.csv");
    assert.equal(answers.length, 3, "the header and two answers");
    assert.equal(sessions.length, 2, "the header and one session");
    const [header, row] = sessions;
    const value = (name) => row[header.indexOf(name)];
    assert.equal(value("status"), "stopped");
    assert.equal(value("started_at"), answers[1][1]);
    const right = answers.slice(1).filter((answer) => answer[9] === "1").length;
    assert.equal(Number(value("correct_actions")), right);
    assert.equal(Number(value("wrong_actions")), 2 - right);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

const RECORDS = "/tavlo/session_logs/kelmi_34_time_orientation";

// Puts a history of whole daily games into the browser's storage before the game's page opens,
// from another page of the same site: in the game's own store, or (old) as the older builds kept
// it through Emscripten's IDBFS. days of play end the day before 31 December 2028.
async function seedHistory(page, days, old) {
  // The plain text page has no icon: the browser's request for one is answered, not missed.
  await page.route("**/favicon.ico", (route) => route.fulfill({ status: 204 }));
  await page.goto(new globalThis.URL("fonts/TavloKorean-LICENSE.txt", URL).href);
  await page.evaluate(async ({ days, old, records }) => {
    const stamp = (date, seconds) => new Date(date.getTime() + seconds * 1000).toISOString()
      .slice(0, 19);
    let sessions = "game,status,started_at,ended_at,duration_seconds,language,levels_cleared," +
      "correct_actions,wrong_actions,hints_used,restarts,score\r\n";
    const answerRows = ["game,started_at,answered_at,level,question,kind,prompt,answer,chosen," +
      "correct,response_ms\r\n"];
    for (let back = days; back >= 1; --back) {
      const start = new Date(Date.UTC(2028, 11, 31 - back, 10, 0, 0));
      let answered = 0;
      for (let level = 1; level <= 20; ++level) {
        const questions = level <= 7 ? 3 : level <= 14 ? 5 : 7;
        for (let question = 1; question <= questions; ++question) {
          answered += 1;
          answerRows.push(`kelmi_34_time_orientation,${stamp(start, 0)},${stamp(start, answered * 4)},` +
            `${level},${question},weekday,오늘은 무슨 요일인가요?,수요일,수요일,1,2100\r\n`);
        }
      }
      sessions += `kelmi_34_time_orientation,completed,${stamp(start, 0)},${stamp(start, 400)},400,` +
        `ko,0,${answered},0,0,0,${answered}\r\n`;
    }
    const encoder = new TextEncoder();
    const files = [[`${records}_sessions.csv`, encoder.encode(sessions)],
      [`${records}_answers.csv`, encoder.encode(answerRows.join(""))]];
    const open = (name, version, upgrade) => new Promise((resolve, reject) => {
      const request = indexedDB.open(name, version);
      request.onupgradeneeded = () => upgrade(request.result);
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const db = old
      ? await open("/tavlo/session_logs", 21, (made) => made.createObjectStore("FILE_DATA")
        .createIndex("timestamp", "timestamp", { unique: false }))
      : await open("tavlo-records", 1, (made) => made.createObjectStore("chunks"));
    const store = old ? "FILE_DATA" : "chunks";
    const transaction = db.transaction(store, "readwrite");
    for (const file of files) {
      if (old) {
        transaction.objectStore(store).put({ timestamp: new Date(), mode: 33206, contents: file[1] },
          file[0]);
      } else {
        transaction.objectStore(store).put(file[1], [file[0], 0]);
      }
    }
    if (old) {
      transaction.objectStore(store).put({ timestamp: new Date(), mode: 16895 }, "/tavlo/session_logs");
    }
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    db.close();
  }, { days, old, records: RECORDS });
}

// The bytes stored and the milliseconds taken by the saves of one level's three answers.
async function levelSaves(page) {
  const stats = () => page.evaluate(() => ({ ...window.Module.tavloStorageStats }));
  await page.locator('#menu [data-action="start"]').click();
  let bytes = 0;
  let ms = 0;
  for (let question = 0; question < 3; ++question) {
    const before = (await stats()).saves;
    await answerCurrentQuestion(page);
    await page.waitForFunction((saves) => window.Module.tavloStorageStats.saves > saves, before);
    const after = await stats();
    bytes += after.bytes;
    ms += after.ms;
  }
  return { bytes, ms };
}

test("an answer is stored at the same cost with five years of history as with none", async () => {
  const costs = {};
  // No history is a pair of logs that hold their headers alone.
  for (const years of [0, 1, 5]) {
    const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
    try {
      const { context, page } = await openKeptGame(profile);
      await seedHistory(page, 365 * years, false);
      const loading = Date.now();
      await page.goto(URL);
      await page.locator("#menu").waitFor({ state: "visible" });
      const loadMs = Date.now() - loading;
      costs[years] = await levelSaves(page);
      console.log(`${years} year(s) of history: opened in ${loadMs} ms; a level's three answers ` +
        `stored ${costs[years].bytes} bytes in ${costs[years].ms.toFixed(1)} ms`);
      await context.close();
    } finally {
      rmSync(profile, { recursive: true, force: true });
    }
  }
  assert.ok(Math.abs(costs[5].bytes - costs[0].bytes) <= 0.1 * costs[0].bytes,
    `${costs[5].bytes} bytes against ${costs[0].bytes}`);
  assert.ok(costs[0].bytes < 2000, "only the new rows are stored");
});

test("records an older build kept are carried over once, whole", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    const { context, page, problems } = await openKeptGame(profile);
    await seedHistory(page, 10, true);
    await page.goto(URL);
    await page.locator("#menu").waitFor({ state: "visible" });
    // The old database goes once its records are carried over.
    await page.waitForFunction(async () => (await indexedDB.databases())
      .map((found) => found.name).join() === "tavlo-records");
    await page.locator('#menu [data-action="records"]').click();
    const [download] = await Promise.all([
      page.waitForEvent("download"), page.locator("#download-records").click(),
    ]);
    const archive = join(profile, "records.zip");
    await download.saveAs(archive);
    assert.deepEqual(zipLines(archive), [
      "kelmi_34_time_orientation_answers.csv 981",  // the header and ten whole games
      "kelmi_34_time_orientation_sessions.csv 11",  // the header and ten days
    ]);
    await page.reload();
    await page.locator("#menu").waitFor({ state: "visible" });
    await page.locator('#menu [data-action="records"]').click();
    // The records' lines come with the frame after the press.
    await page.locator("#records-lines li").nth(1).waitFor();
    const lines = await page.locator("#records-lines li").allTextContents();
    assert.match(lines[1], /10일 게임을 했습니다/);
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test("where the browser refuses storage the page says so once and the game still plays", async () => {
  const refuse = () => {
    IDBFactory.prototype.open = () => { throw new DOMException("refused", "SecurityError"); };
  };
  const { browser, page, problems } = await openGame({ width: 1200, height: 750 }, refuse);
  try {
    await page.locator("#notice").waitFor({ state: "visible" });
    assert.equal(await page.locator("#notice-text").innerText(),
      "이 기기에서는 기록이 저장되지 않습니다. 게임은 그대로 하실 수 있습니다.");
    await page.screenshot({ path: `${SHOTS}/storage-refused.png` });
    await page.locator("#notice-ok").click();
    await page.locator('#menu [data-action="start"]').click();
    await answerCurrentQuestion(page);
    await page.keyboard.press("Escape");
    await page.locator("#menu").waitFor({ state: "visible" });
    assert.equal(await page.locator("#notice").isVisible(), false, "said once");
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test("on a tablet and a television every button's edge stands at 3:1, every target is 44 CSS pixels, no word breaks inside and no key or English word shows to a finger", async () => {
  // Both played by a finger (a television with a touch frame); the words for keys are the unit
  // tests' (page_wording_test.mjs).
  for (const viewport of [{ width: 1024, height: 600 }, { width: 1920, height: 1080 }]) {
    const touch = true;
    const { browser, page, problems } = await openGame(viewport, undefined, { hasTouch: touch });
    try {
      const where = `${viewport.width}x${viewport.height}`;
      assert.deepEqual(await pageFaults(page), [], `the menu at ${where}`);
      const hint = await page.locator("#start-hint").innerText();
      assert.equal(/스페이스/.test(hint), !touch, `the menu's hint at ${where}: ${hint}`);
      await page.locator('#menu [data-action="guide"]').click();
      await page.locator("#guide").waitFor({ state: "visible" });
      assert.deepEqual(await pageFaults(page), [], `the guide at ${where}`);
      await page.locator("#close-guide").click();
      await page.locator("#menu").waitFor({ state: "visible" });
      await page.locator('#menu [data-place="start"]').click();
      await page.locator(".block").first().waitFor();
      assert.deepEqual(await pageFaults(page), [], `a question at ${where}`);
      for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page, true);
      await page.locator("#modal").waitFor({ state: "visible" });
      assert.deepEqual(await pageFaults(page), [], `the level's summary at ${where}`);
      const summary = await page.locator("#modal").innerText();
      assert.equal(/스페이스/.test(summary), !touch, `the summary at ${where}: ${summary}`);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  }
});

const STORAGE_FULL = "이 기기의 저장 공간이 가득 찼습니다. 기록은 이 화면을 열어 두시는 동안 그대로 있고, " +
  "공간이 생기면 저장됩니다. 기록 화면의 '기록 내려받기'로 사본을 받아 두실 수 있습니다.";
const STORAGE_DAMAGED = "저장된 기록의 일부가 손상되어 읽을 수 있는 부분만 불러왔습니다.";
const stored = (page) => page.evaluate(() => ({ ...window.Module.tavloStorageStats }));

test("a full storage keeps the answers waiting, says so, and stores them all once there is room", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    // The browser's own quota for the site, set below what a page of it uses before it opens:
    // every write is refused as on a full device. (Once a write has gone through, the browser
    // trusts the room it found for a while.)
    let context = keepTrack(await chromium.launchPersistentContext(profile, {
      ...BROWSER, viewport: { width: 1200, height: 750 }, timezoneId: "UTC", acceptDownloads: true,
    }));
    let page = context.pages()[0] ?? await context.newPage();
    const browser = await context.newCDPSession(page);
    const origin = new globalThis.URL(URL).origin;
    await browser.send("Storage.overrideQuotaForOrigin", { origin, quotaSize: 1000 });
    let { problems } = await openPage(page);
    await page.locator('#menu [data-action="start"]').click();
    await answerCurrentQuestion(page);
    await answerCurrentQuestion(page);
    await page.locator("#notice").waitFor({ state: "visible" });
    assert.equal(await page.locator("#notice-text").innerText(), STORAGE_FULL);
    const full = await stored(page);
    assert.equal(full.saves, 0, "nothing stored while full");
    assert.ok(full.failed >= 2, JSON.stringify(full));
    await page.screenshot({ path: `${SHOTS}/storage-full.png` });
    await checkAccessibility(page, "the notice of a full storage");
    // Room again: the last answer's save stores the waiting ones with it, and the notice goes.
    await browser.send("Storage.overrideQuotaForOrigin", { origin });
    await answerCurrentQuestion(page);
    await page.waitForFunction(() => window.Module.tavloStorageStats.saves > 0);
    await page.locator("#notice").waitFor({ state: "hidden" });
    await page.locator("#modal").waitFor({ state: "visible" });
    assert.deepEqual(problems, []);
    await context.close();

    ({ context, page, problems } = await openKeptGame(profile));
    const logs = await downloadedLogs(page, profile);
    assert.equal(logs.answers.length, 4, "the header and the level's three answers");
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

// Puts chunks into the game's store before its page opens, from another page of the same site:
// each { path, offset, text } as the text's bytes, or { path, offset, value } as the value itself.
async function seedChunks(page, chunks) {
  await page.route("**/favicon.ico", (route) => route.fulfill({ status: 204 }));
  await page.goto(new globalThis.URL("fonts/TavloKorean-LICENSE.txt", URL).href);
  await page.evaluate(async (given) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open("tavlo-records", 1);
      request.onupgradeneeded = () => request.result.createObjectStore("chunks");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const transaction = db.transaction("chunks", "readwrite");
    for (const chunk of given) {
      const value = "text" in chunk ? new TextEncoder().encode(chunk.text) : chunk.value;
      transaction.objectStore("chunks").put(value, [chunk.path, chunk.offset]);
    }
    await new Promise((resolve, reject) => {
      transaction.oncomplete = resolve;
      transaction.onabort = () => reject(transaction.error);
    });
    db.close();
  }, chunks);
}

// The keys the game's store holds for path, each as [offset, length].
const storedParts = (page, path) => page.evaluate((wanted) => new Promise((resolve, reject) => {
  const request = indexedDB.open("tavlo-records");
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const parts = [];
    const range = IDBKeyRange.bound([wanted, 0], [wanted, Infinity]);
    const cursor = request.result.transaction("chunks").objectStore("chunks").openCursor(range);
    cursor.onsuccess = () => {
      if (!cursor.result) { request.result.close(); resolve(parts); return; }
      parts.push([cursor.result.key[1], cursor.result.value.byteLength]);
      cursor.result.continue();
    };
  };
}), path);

test("a damaged record in storage: what reads is loaded, the bytes after its gap are kept beside it and downloaded, the page says so, and the next save closes the gap", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    let { context, page, problems } = await openKeptGame(profile);
    const answers = `${RECORDS}_answers.csv`;
    const header = "game,started_at,answered_at,level,question,kind,prompt,answer,chosen,correct," +
      "response_ms,aid\r\n";
    const row = (question) => `kelmi_34_time_orientation,2028-12-30T10:00:00,2028-12-30T10:00:0${question},1,` +
      `${question},weekday,오늘은 무슨 요일인가요?,토요일,토요일,1,2100,\r\n`;
    const first = new TextEncoder().encode(header + row(1)).length;
    const second = new TextEncoder().encode(row(2)).length;
    await seedChunks(page, [
      { path: `${RECORDS}_sessions.csv`, offset: 0, text: "game,status,started_at,ended_at," +
        "duration_seconds,language,levels_cleared,correct_actions,wrong_actions,hints_used,restarts,score\r\n" +
        "kelmi_34_time_orientation,completed,2028-12-30T10:00:00,2028-12-30T10:01:00,60,ko,1,3,0,0,0,3\r\n" },
      { path: answers, offset: 0, text: header + row(1) },
      { path: answers, offset: first, value: { damaged: true } },
      { path: answers, offset: first + second, text: row(3) },
    ]);
    await page.goto(URL);
    await page.locator("#menu").waitFor({ state: "visible" });
    await page.locator("#notice").waitFor({ state: "visible" });
    assert.equal(await page.locator("#notice-text").innerText(), `${STORAGE_DAMAGED} 나머지는 따로 두었고 ` +
      "기록 화면의 '기록 내려받기'에 함께 들어 있습니다: kelmi_34_time_orientation_answers-damaged-1.csv");
    await page.screenshot({ path: `${SHOTS}/storage-damaged.png` });
    await checkAccessibility(page, "the notice of a damaged record");
    await page.locator("#notice-ok").click();
    await page.locator('#menu [data-action="records"]').click();
    const [download] = await Promise.all([
      page.waitForEvent("download"), page.locator("#download-records").click(),
    ]);
    const archive = join(profile, "records.zip");
    await download.saveAs(archive);
    assert.deepEqual(zipLines(archive), [
      "kelmi_34_time_orientation_answers-damaged-1.csv 1",  // the row after the gap
      "kelmi_34_time_orientation_answers.csv 2",            // the header and the row before it
      "kelmi_34_time_orientation_sessions.csv 2",
    ]);
    assert.deepEqual(zipRows(archive, "kelmi_34_time_orientation_answers-damaged-1.csv")[0][4], "3");
    await page.locator("#close-records").click();
    await page.locator('#menu [data-action="start"]').click();
    await answerCurrentQuestion(page);
    await page.waitForFunction(() => window.Module.tavloStorageStats.saves > 0);
    const parts = await storedParts(page, answers);
    assert.equal(parts[0][0], 0);
    parts.reduce((end, [offset, length]) => {
      assert.equal(offset, end, `no gap: ${JSON.stringify(parts)}`);
      return offset + length;
    }, 0);
    assert.deepEqual(problems, []);
    await context.close();

    ({ context, page, problems } = await openKeptGame(profile));
    assert.equal(await page.locator("#notice").isVisible(), false, "nothing damaged any more");
    const logs = await downloadedLogs(page, profile);
    assert.equal(logs.answers.length, 3, "the header, the row before the gap and the new answer");
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test("a list of players cut inside its last row: the page's menu says so quietly until the corner's first page has named the file", () => onFreshTablet(async ({ page }) => {
  await seedChunks(page, [{
    path: "/tavlo/session_logs/players.csv", offset: 0,
    text: "code,name,colour,created_at,last_level,last_played_at\r\n" +
      "a1,김영희,#4e89b0,,3,2028-12-30T10:00:00\r\nb2,\"박",
  }]);
  // The page opens on the picker, as a list of players makes it.
  const problems = [];
  page.on("pageerror", (error) => problems.push(String(error)));
  await page.clock.setFixedTime(new Date("2028-12-31T21:00:00Z"));
  await page.goto(URL);
  await pickPlayer(page, "김영희");
  const line = page.locator("#menu-file");
  await line.waitFor({ state: "visible" });
  assert.equal(await line.innerText(), "기록 파일에 문제가 있어 관리에서 알려 드립니다");
  assert.equal(await page.locator("#start-hint").isVisible(), false, "in the hint's place");
  await page.screenshot({ path: `${SHOTS}/tablet-menu-file-line.png` });
  await checkAccessibility(page, "the menu's file line");
  await openCornerByTouch(page);
  assert.ok((await page.locator("#people-lines").innerText())
    .includes("읽지 못한 줄을 따로 두었습니다: players.csv → players-damaged-1.csv"));
  await page.screenshot({ path: `${SHOTS}/tablet-corner-file-line.png` });
  await page.locator('#people-controls [data-action="back"]').tap();
  await pickPlayer(page, "김영희");
  await page.locator("#start-hint").waitFor({ state: "visible" });
  assert.equal(await line.isVisible(), false, "seen by the carer");
  assert.deepEqual(problems, []);
}));

test("Space, Escape and Space within one second give two sessions, each with its own start", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  try {
    const { context, page, problems } = await openKeptGame(profile);
    await page.locator("#canvas").focus();
    for (const key of ["Space", "Escape", "Space", "Escape"]) {
      await page.keyboard.press(key);
      await page.locator(key === "Space" ? "#hud" : "#menu").waitFor({ state: "visible" });
    }
    await page.keyboard.press("r");
    await page.locator("#records").waitFor({ state: "visible" });
    const [download] = await Promise.all([
      page.waitForEvent("download"), page.locator("#download-records").click(),
    ]);
    const archive = join(profile, "records.zip");
    await download.saveAs(archive);
    const sessions = zipRows(archive, "kelmi_34_time_orientation_sessions.csv");
    const [header, ...rows] = sessions;
    const started = rows.map((row) => row[header.indexOf("started_at")]);
    assert.deepEqual(started, ["2028-12-31T21:00:00", "2028-12-31T21:00:01"], sessions.join(" | "));
    assert.deepEqual(problems, []);
    await context.close();
  } finally {
    rmSync(profile, { recursive: true, force: true });
  }
});

test("a tablet plays by taps alone, and every screen size shows the whole game", async () => {
  const { browser, page, problems } = await openGame({ width: 1024, height: 600 }, undefined,
    { hasTouch: true });
  try {
    assert.ok(await smallestText(page, "#menu *") >= 20, "menu texts of 20 CSS pixels or more");
    await page.locator('#menu [data-action="guide"]').tap();
    await page.locator("#guide").waitFor({ state: "visible" });
    assert.ok(await smallestText(page, "#guide *") >= 20, "guide texts of 20 CSS pixels or more");
    await page.screenshot({ path: `${SHOTS}/tablet-guide.png` });
    // A finger drawn up the text scrolls it down to the research link; a tap on the text stays.
    const guide = await page.locator("#guide-text").boundingBox();
    await page.touchscreen.tap(guide.x + guide.width / 2, guide.y + guide.height / 2);
    const cdp = await page.context().newCDPSession(page);
    const x = guide.x + guide.width / 2;
    for (let swipe = 0; swipe < 4; ++swipe) {
      const from = guide.y + guide.height * 0.85;
      await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y: from }] });
      for (let step = 1; step <= 12; ++step) {
        await cdp.send("Input.dispatchTouchEvent",
          { type: "touchMove", touchPoints: [{ x, y: from - step * guide.height * 0.06 }] });
      }
      await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
    }
    await page.waitForTimeout(1000);  // the fling after the last swipe settles
    const link = await page.locator("#guide-text a").boundingBox();
    assert.ok(link && link.y >= guide.y && link.y + link.height <= guide.y + guide.height,
      "the research link scrolled into view by touch");
    await page.screenshot({ path: `${SHOTS}/tablet-guide-scrolled.png` });
    assert.ok(await page.locator("#guide").isVisible(), "a tap on the guide's text leaves it open");
    await page.locator("#close-guide").tap();
    await page.locator("#menu").waitFor({ state: "visible" });

    // A tap beside the menu's buttons starts, as the menu says.
    await page.touchscreen.tap(150, 80);
    await page.locator("#hud").waitFor({ state: "visible" });
    await page.locator(".block").first().waitFor();
    await page.screenshot({ path: `${SHOTS}/tablet-question.png` });
    assert.equal(await ringPixels(page), 0, "no ring frames an answer before a key is used");
    assert.ok(await smallestText(page, "#hud *") >= 20, "top bar texts of 20 CSS pixels or more");
    for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page, true);
    await page.locator("#modal").waitFor({ state: "visible" });
    await page.screenshot({ path: `${SHOTS}/tablet-level-complete.png` });
    // A tap on the dialog's background goes on, and the keys work right after it.
    await page.touchscreen.tap(8, 300);
    await page.locator("#modal").waitFor({ state: "hidden" });
    await page.locator(".block").first().waitFor();
    assert.match(await page.locator("#hud-left").innerText(), /단계 2/);
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.activeElement.id === "canvas");
    // The key wakes the game, which draws the ring in its next animation frame.
    let ring = 0;
    for (let poll = 0; poll < 30 && ring === 0; ++poll) {
      await page.waitForTimeout(100);
      ring = await ringPixels(page);
    }
    assert.ok(ring > 0, "an arrow key shows the ring");
    await page.keyboard.press("Space");
    await page.locator("#toast").filter({ hasText: /맞았습니다|괜찮습니다/ }).waitFor();

    // Portrait: the page asks to turn the device; turned, the game goes on.
    await page.setViewportSize({ width: 600, height: 1024 });
    await page.locator("#turn").waitFor({ state: "visible" });
    await page.screenshot({ path: `${SHOTS}/portrait.png` });
    await page.setViewportSize({ width: 844, height: 390 });
    await page.locator("#turn").waitFor({ state: "hidden" });
    await page.screenshot({ path: `${SHOTS}/phone-landscape.png` });
    await page.keyboard.press("Escape");
    await page.locator("#menu").waitFor({ state: "visible" });
    const heights = await page.locator("button:visible").evaluateAll((buttons) =>
      buttons.map((button) => button.getBoundingClientRect().height));
    assert.ok(heights.length > 0 && Math.min(...heights) >= 44, `button heights ${heights}`);
    const box = await page.locator("#canvas").boundingBox();
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= 844.5 && box.y + box.height <= 390.5,
      "the whole stage is on the screen");
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

test("two players added by touch in the corner keep their own rows and level through a reload", () => onFreshTablet(async ({ page, profile }) => {
  const { problems } = await openPage(page);
  // A tap on the corner's door opens nothing but says, beside the door, how to open it; held
  // for two seconds it opens.
  await page.locator('#menu [data-action="corner"]').tap();
  await page.locator("#hold-hint").waitFor({ state: "visible" });
  assert.equal(await page.locator("#hold-hint").innerText(), "2초 동안 누르고 계세요");
  const door = await page.locator('#menu [data-action="corner"]').boundingBox();
  const hint = await page.locator("#hold-hint").boundingBox();
  assert.ok(hint.y + hint.height <= door.y && hint.x + hint.width <= door.x + door.width + 1,
    "the hint stands above the door, within its right edge");
  await page.screenshot({ path: `${SHOTS}/tablet-door-hint.png` });
  await checkAccessibility(page, "the door's hint");
  await page.waitForTimeout(2300);
  assert.equal(await page.locator("#people").isVisible(), false);
  await page.locator("#hold-hint").waitFor({ state: "hidden" });
  await openCornerByTouch(page);
  await addInCorner(page, "김영희");
  await addInCorner(page, "박, \"철수\"");
  await page.screenshot({ path: `${SHOTS}/tablet-corner.png` });
  await checkAccessibility(page, "the carer's corner");
  await page.locator('#people-controls [data-action="back"]').tap();
  await page.locator("#people-controls .tile").nth(1).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-picker.png` });
  await checkAccessibility(page, "the picker");

  await pickPlayer(page, "김영희");
  await playFirstLevelByTouch(page);
  await page.locator("#menu-level").filter({ hasText: "2단계부터 이어서 합니다" }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-menu-player.png` });
  await page.locator('#menu [data-action="switch"]').tap();
  await pickPlayer(page, "박, \"철수\"");
  await playFirstLevelByTouch(page);

  await page.reload();
  await pickPlayer(page, "김영희");
  await page.locator("#menu-level").filter({ hasText: "2단계부터 이어서 합니다" }).waitFor();
  await page.locator('#menu [data-action="level-one"]').waitFor();
  await page.locator('#menu [data-action="records"]').tap();
  await page.locator("#records").waitFor({ state: "visible" });
  assert.equal(await page.locator("#records-title").textContent(), "김영희 님의 기록");
  const [download] = await Promise.all([
    page.waitForEvent("download"), page.locator("#download-records").tap(),
  ]);
  const archive = join(profile, "records.zip");
  await download.saveAs(archive);
  const listed = zipLines(archive);
  assert.equal(listed[0], "players.csv 3", listed.join(" | "));
  const codes = zipRows(archive, "players.csv").slice(1).map((row) => row[0]);
  assert.equal(codes.length, 2);
  for (const code of codes) {
    // Each player's own header, session and three answers; no shared logs, as no guest played.
    assert.ok(listed.includes(`players/${code}/kelmi_34_time_orientation_sessions.csv 2`), listed.join(" | "));
    assert.ok(listed.includes(`players/${code}/kelmi_34_time_orientation_answers.csv 4`), listed.join(" | "));
  }
  assert.equal(listed.length, 5, listed.join(" | "));
  assert.ok(!listed.some((line) => line.startsWith("settings.csv")));
  assert.deepEqual(problems, []);
}));

test("a player practises by touch, sees each kind's aid once, and the download's answers say which came after it", () => onFreshTablet(async ({ page, profile }) => {
  const { problems } = await openPage(page);
  await openCornerByTouch(page);
  await addInCorner(page, "김영희");
  await page.locator('#people-controls [data-action="back"]').tap();
  await pickPlayer(page, "김영희");
  await page.locator('#menu [data-action="practice"]').waitFor({ state: "visible" });
  await page.screenshot({ path: `${SHOTS}/tablet-menu-practice.png` });
  await checkAccessibility(page, "the menu with 맞춤 연습");
  await page.locator('#menu [data-action="practice"]').tap();
  // Each kind's first question is answered after its aid, the others without: the aid's words may
  // be an answer's too, so the answer's button is the last block of its text.
  const aided = [];
  const prompts = new Set();
  while (!(await page.locator("#modal").isVisible())) {
    await page.locator(".block").first().waitFor();
    const shown = await blocks(page);
    const first = !prompts.has(shown[0].text);
    prompts.add(shown[0].text);
    if (first) {
      const aid = shown.find((block) => block.text === "도움 보기");
      assert.ok(aid, "the question offers its aid");
      await page.touchscreen.tap(aid.box.x + aid.box.width / 2, aid.box.y + aid.box.height / 2);
      await page.locator(".block").filter({ hasText: "도움 보기" }).waitFor({ state: "detached" });
      await page.screenshot({ path: `${SHOTS}/tablet-practice-aid-${prompts.size}.png` });
      await checkAccessibility(page, "a practice's aid");
    }
    const [prompt, ...rest] = await blocks(page);
    const answer = ANSWERS[prompt.text];
    assert.ok(answer, `unknown question ${prompt.text}`);
    const button = rest.filter((block) => block.text === answer).at(-1);
    assert.ok(button, `no option ${answer}`);
    await page.touchscreen.tap(button.box.x + button.box.width / 2, button.box.y + button.box.height / 2);
    await page.locator("#toast").filter({ hasText: "맞았습니다." }).waitFor();
    await page.locator("#toast").filter({ hasText: "맞았습니다." }).waitFor({ state: "hidden" });
    aided.push(first ? "1" : "0");
    assert.ok(aided.length <= 10, "a practice asks ten questions at most");
  }
  assert.equal(prompts.size, 3, "a new player practises the first level's three kinds");
  await page.locator("#modal-title").filter({ hasText: "맞춤 연습을 마쳤습니다." }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-practice-done.png` });

  await page.reload();
  const archive = await downloadRecordsOf(page, profile, "김영희");
  const [code] = zipRows(archive, "players.csv").slice(1).map((row) => row[0]);
  const rows = zipRows(archive, `players/${code}/kelmi_34_time_orientation_answers.csv`);
  assert.equal(rows[0].at(-1), "aid");
  assert.deepEqual(rows.slice(1).map((row) => row.at(-1)), aided);
  const sessions = zipRows(archive, `players/${code}/kelmi_34_time_orientation_sessions.csv`);
  assert.equal(sessions.length, 2, "one session, like a game's");
  assert.equal(sessions[1][1], "completed");
  assert.deepEqual(problems, []);
}));

test("the staff view lists the players, downloads the tables with their byte-order mark and prints the report through the browser", () => onFreshTablet(async ({ context, page, profile }) => {
  const { problems } = await openPage(page);
  await openCornerByTouch(page);
  await addInCorner(page, "김영희");
  await addInCorner(page, "박철수");
  await page.locator('#people-controls [data-action="back"]').tap();
  await pickPlayer(page, "김영희");
  await playFirstLevelByTouch(page);

  await holdByTouch(page, '#menu [data-action="corner"]');
  await page.locator('#people-controls [data-action="staff"]').tap();
  await page.locator("#people-title").filter({ hasText: "기관 현황" }).waitFor();
  const rows = page.locator('#people-controls [data-action^="staff-player:"]');
  assert.equal(await rows.count(), 2);
  assert.match(await rows.nth(0).textContent(), /김영희.*12월 31일.*1회 · 3문제.*100% \(3\/3\)/s);
  assert.match(await rows.nth(1).textContent(), /박철수.*없음.*아직 기록 없음/s);
  // The range by its name: the last 30 days until another is chosen.
  assert.equal(await page.locator('#people-controls [data-action="range:last-30"]').getAttribute("class"),
    "control primary");
  await page.locator('#people-controls [data-action="period:last-week"]').tap();
  await page.locator("#people-lines div").first().filter({ hasText: "2028년 12월 18일 ~ 2028년 12월 24일 (7일)" }).waitFor();
  // Days of one's own on the calendar: the 24th, then the 3rd, shown as the range.
  await page.locator('#people-controls [data-action="days"]').tap();
  await page.locator("#people-title").filter({ hasText: "기간 고르기" }).waitFor();
  await checkAccessibility(page, "the staff view's calendar");
  await page.locator('#people-controls [data-action="day:2028-12-24"]').tap();
  await page.locator("#people-lines div").first().filter({ hasText: "2028년 12월 24일 ~ 2028년 12월 24일" }).waitFor();
  await page.locator('#people-controls [data-action="day:2028-12-03"]').tap();
  await page.locator('#people-controls [data-action="days-show"]').tap();
  await page.locator("#people-title").filter({ hasText: "기관 현황" }).waitFor();
  await page.locator("#people-lines div").first().filter({ hasText: "2028년 12월 3일 ~ 2028년 12월 24일 (22일)" }).waitFor();
  await page.locator('#people-controls [data-action="range:last-30"]').tap();
  await page.locator("#people-lines div").first().filter({ hasText: "(30일)" }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-staff.png` });
  await checkAccessibility(page, "the staff view");

  const downloads = [];
  page.on("download", (download) => downloads.push(download));
  await page.locator('#people-controls [data-action="export"]').tap();
  await page.locator("#people-message").filter({ hasText: "내려받았습니다" }).waitFor();
  await page.waitForTimeout(500);
  const names = downloads.map((download) => download.suggestedFilename()).sort();
  assert.deepEqual(names, ["모든 사람_2028-12-02_2028-12-31_answers.csv",
    "모든 사람_2028-12-02_2028-12-31_sessions.csv"]);
  const answers = readFileSync(await downloads.find((d) => d.suggestedFilename().includes("answers")).path());
  assert.deepEqual([...answers.subarray(0, 3)], [0xef, 0xbb, 0xbf], "the byte-order mark");
  const lines = answers.toString("utf8").slice(1).split("\r\n").filter(Boolean);
  assert.equal(lines.length, 4, lines.join(" | "));
  assert.ok(lines[0].startsWith("player,player_code,game,started_at,"), lines[0]);
  assert.ok(lines.slice(1).every((line) => line.startsWith("김영희,p")), lines.join(" | "));

  // The report: printed from a frame of its own; the browser's print to PDF holds its text.
  await page.locator('#people-controls [data-action="report"]').tap();
  await page.locator("#people-message").filter({ hasText: "인쇄 창" }).waitFor();
  const report = page.frameLocator("#report-frame");
  await report.locator("h1").first().filter({ hasText: "기관 현황 보고서" }).waitFor();
  const html = await page.locator("#report-frame").evaluate((frame) =>
    frame.contentDocument.documentElement.outerHTML);
  const printed = await context.newPage();
  // A page of the same site at its root, so the report finds report.css as its frame does.
  await printed.goto(new globalThis.URL("RESEARCH_BASIS.md", URL).href);
  await printed.setContent(html, { waitUntil: "load" });
  await printed.evaluate(() => document.fonts.ready);
  const pdf = join(profile, "report.pdf");
  await printed.pdf({ path: pdf, format: "A4" });
  const text = execFileSync("pdftotext", ["-enc", "UTF-8", pdf, "-"],
    { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] });
  for (const part of ["기관 현황 보고서", "김영희 님의 기록", "박철수 님의 기록",
    "2028년 12월 2일 ~ 2028년 12월 31일 (30일)", "문제 종류별 맞힌 비율", "100%",
    "이 기간에는 기록이 없습니다."]) {
    assert.ok(text.includes(part), `the printed report holds "${part}":\n${text}`);
  }
  // One person to a page, the overview on a page of its own.
  const pages = Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [pdf], { encoding: "utf8" }))[1]);
  const pageTexts = [];
  for (let number = 1; number <= pages; number += 1) {
    pageTexts.push(execFileSync("pdftotext", ["-enc", "UTF-8", "-f", String(number), "-l", String(number), pdf, "-"],
      { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }));
  }
  const titles = ["기관 현황 보고서", "김영희 님의 기록", "박철수 님의 기록"];
  for (const shown of pageTexts) {
    assert.ok(titles.filter((title) => shown.includes(title)).length <= 1, `one part a page:\n${shown}`);
    // That it is no diagnosis heads every page, those a part runs on to as well.
    assert.ok(shown.replaceAll("\n", "").includes("진단이 아니며"), `the disclaimer on every page:\n${shown}`);
  }
  assert.ok(titles.every((title) => pageTexts.some((shown) => shown.includes(title))));
  for (const part of ["진단이 아니며", "읽는 법", "100% (3/3)", "답하는 데 걸린 시간", "게임마다 오른 단계"]) {
    assert.ok(text.includes(part), `the printed report holds "${part}":\n${text}`);
  }
  // A bar of 100% is as long as its track.
  const [track, full] = await printed.locator("svg.bar").first().locator("rect").evaluateAll((rects) =>
    rects.slice(0, 2).map((rect) => rect.getBoundingClientRect().width));
  assert.ok(Math.abs(track - full) < 0.5 && track > 100, `${full} px of a ${track} px track`);
  await printed.setViewportSize({ width: 800, height: 1130 });
  await printed.screenshot({ path: `${SHOTS}/report-print.png` });
  await printed.close();

  // A row opens that person's page, and from it their records; back returns to the page, and
  // from it to the staff view.
  await rows.nth(0).tap();
  await page.locator("#people-title").filter({ hasText: "김영희 님" }).waitFor();
  const personLines = await page.locator("#people-lines").textContent();
  assert.match(personLines, /게임을 한 날: 30일 중 1일/);
  assert.match(personLines, /맞춤 연습: 없음/);
  await page.screenshot({ path: `${SHOTS}/tablet-staff-person.png` });
  await checkAccessibility(page, "a person's page in the staff view");
  await page.locator('#people-controls [data-action="records"]').tap();
  await page.locator("#records").waitFor({ state: "visible" });
  assert.equal(await page.locator("#records-title").textContent(), "김영희 님의 기록");
  await page.locator("#close-records").tap();
  await page.locator("#people-title").filter({ hasText: "김영희 님" }).waitFor();
  await page.locator('#people-controls [data-action="back"]').tap();
  await page.locator("#people-title").filter({ hasText: "기관 현황" }).waitFor();
  assert.deepEqual(problems, []);
}));

test("one tab holds the records: a second waits, takes them over, and each session has one row", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  const context = keepTrack(await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1200, height: 750 }, timezoneId: "UTC", acceptDownloads: true,
  }));
  try {
    const first = context.pages()[0] ?? await context.newPage();
    const { problems } = await openPage(first);
    await first.locator('#menu [data-action="start"]').click();
    await answerCurrentQuestion(first);

    // The second tab opens no records and says why.
    const second = await context.newPage();
    const secondProblems = [];
    second.on("pageerror", (error) => secondProblems.push(String(error)));
    await second.clock.setFixedTime(new Date("2028-12-31T21:00:00Z"));
    await second.goto(URL);
    await second.locator("#elsewhere").waitFor({ state: "visible" });
    assert.equal(await second.locator("#elsewhere h2").textContent(), "다른 창에서 게임이 열려 있습니다");
    assert.equal(await second.locator("#menu").isVisible(), false);
    await second.screenshot({ path: `${SHOTS}/elsewhere.png` });
    await checkAccessibility(second, "the page while another tab holds the records");

    // The first goes on writing while the second waits; then the second takes over.
    await answerCurrentQuestion(first);
    await second.locator("#take-over").click();
    await second.locator("#menu").waitFor({ state: "visible" });
    await first.locator("#elsewhere").waitFor({ state: "visible" });
    let logs = await downloadedLogs(second, profile);
    assert.equal(logs.answers.length, 3, "the header and the first tab's two answers");
    assert.equal(logs.sessions.length, 2, "the header and the first tab's session, once");

    // The second plays, five minutes on; the first takes the records back and the second's
    // session is closed.
    await second.clock.setFixedTime(new Date("2028-12-31T21:05:00Z"));
    await second.locator('#menu [data-action="start"]').click();
    await answerCurrentQuestion(second);
    await first.locator("#take-over").click();
    await first.locator("#menu").waitFor({ state: "visible" });
    await second.locator("#elsewhere").waitFor({ state: "visible" });
    logs = await downloadedLogs(first, profile);
    const [header, ...rows] = logs.sessions;
    const started = rows.map((row) => row[header.indexOf("started_at")]);
    assert.equal(rows.length, 2, logs.sessions.join(" | "));
    assert.deepEqual(started, ["2028-12-31T21:00:00", "2028-12-31T21:05:00"], "no session has two rows");
    assert.equal(logs.answers.length, 4, "the header and three answers");
    assert.deepEqual(problems, []);
    assert.deepEqual(secondProblems, []);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

test("without Web Locks, a player added in a second tab survives this tab's later save", async () => {
  const profile = mkdtempSync(join(tmpdir(), "tavlo-profile-"));
  const context = keepTrack(await chromium.launchPersistentContext(profile, {
    ...BROWSER, viewport: { width: 1200, height: 750 }, timezoneId: "UTC", hasTouch: true,
  }));
  // Browsers without the API open the records in every tab; the list of players is merged.
  const noLocks = () => Object.defineProperty(Navigator.prototype, "locks", { get: () => undefined });
  try {
    const first = context.pages()[0] ?? await context.newPage();
    const second = await context.newPage();
    const { problems } = await openPage(first, noLocks);
    const { problems: secondProblems } = await openPage(second, noLocks);
    // Both tabs loaded an empty list; each adds its own person, the first tab last.
    await holdByTouch(second, '#menu [data-action="corner"]');
    await addInCorner(second, "이영수");
    await holdByTouch(first, '#menu [data-action="corner"]');
    await addInCorner(first, "정미자");
    await first.locator('#people-controls [data-action="back"]').tap();
    // The first tab's list now holds both, and so does the storage after a reload.
    await first.locator('#people-controls [data-action^="pick:"]').nth(1).waitFor();
    await first.reload();
    await first.locator('#people-controls [data-action^="pick:"]').nth(1).waitFor();
    const names = await first.locator('#people-controls [data-action^="pick:"]').allTextContents();
    assert.deepEqual(names.sort(), ["이영수", "정미자"]);
    assert.deepEqual(problems, []);
    assert.deepEqual(secondProblems, []);
  } finally {
    await context.close();
    rmSync(profile, { recursive: true, force: true });
  }
});

// The width and height a PNG's header gives.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

test("the page is a web app a tablet installs: its manifest has the fields and the icons at their sizes", () => onFreshTablet(async ({ page }) => {
  // A profile of its own: Chromium offers no install in a private window.
  const { problems } = await openPage(page);
  const cdp = await page.context().newCDPSession(page);
  const { url, errors, data } = await cdp.send("Page.getAppManifest");
  assert.ok(url.endsWith("/manifest.webmanifest"), url);
  assert.deepEqual(errors, []);
  const manifest = JSON.parse(data);
  // What the Web App Manifest needs for an installed app, and what this one promises.
  assert.ok(manifest.name && manifest.short_name, "a name and a short name");
  assert.equal(manifest.lang, "ko");
  assert.equal(manifest.start_url, "./");
  assert.ok(["fullscreen", "standalone"].includes(manifest.display), manifest.display);
  assert.equal(manifest.orientation, "landscape");
  assert.match(manifest.theme_color, /^#[0-9a-f]{6}$/);
  assert.match(manifest.background_color, /^#[0-9a-f]{6}$/);
  const sizes = {};
  for (const icon of manifest.icons) {
    const answer = await page.request.get(new globalThis.URL(icon.src, url).href);
    assert.equal(answer.status(), 200, icon.src);
    assert.equal(answer.headers()["content-type"], "image/png", icon.src);
    assert.equal(pngSize(await answer.body()), icon.sizes, icon.src);
    sizes[`${icon.sizes} ${icon.purpose}`] = true;
  }
  assert.deepEqual(Object.keys(sizes).sort(), ["192x192 any", "512x512 any", "512x512 maskable"]);
  // The tags iPadOS reads: its icon at 180 px and the app's name.
  const touchIcon = await page.locator('link[rel="apple-touch-icon"]').getAttribute("href");
  assert.equal(pngSize(await (await page.request.get(new globalThis.URL(touchIcon, url).href)).body()),
    "180x180");
  assert.equal(await page.locator('meta[name="apple-mobile-web-app-title"]').getAttribute("content"),
    "Tavlo");
  // Chromium's own view, once the service worker keeps the site: nothing keeps it from offering
  // to install the page.
  await siteKept(page);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors.map((error) => error.errorId), []);
  assert.deepEqual(problems, []);
}));

test("the corner's 도움말 opens the carers' guide in a tab of its own, its pictures shown and its link to the staff's guide followed", () => onFreshTablet(async ({ context, page }) => {
  const { problems } = await openPage(page);
  await openCornerByTouch(page);
  const [guide] = await Promise.all([
    context.waitForEvent("page"),
    page.locator('#people-controls [data-action="help"]').tap(),
  ]);
  await page.locator("#people-message").filter({ hasText: "사용 안내를 열었습니다." }).waitFor();
  await guide.waitForLoadState("load");
  assert.match(decodeURIComponent(guide.url()), /\/guides\/사용-안내\.html$/);
  assert.equal(await guide.locator("h1").textContent(), "Tavlo 사용 안내 (가족과 돌보는 분께)");
  const pictures = await guide.locator("img").evaluateAll((images) =>
    images.map((image) => [image.getAttribute("src"), image.complete && image.naturalWidth > 0]));
  assert.ok(pictures.length >= 5, `${pictures.length} pictures`);
  assert.deepEqual(pictures.filter(([, shown]) => !shown), []);
  await guide.setViewportSize({ width: 1024, height: 600 });
  await guide.screenshot({ path: `${SHOTS}/guide-carers.png` });
  await checkAccessibility(guide, "the carers' guide");
  await guide.locator('a[href="기관-안내.html"]').first().click();
  await guide.locator("h1").filter({ hasText: "Tavlo 기관 안내" }).waitFor();
  assert.deepEqual(problems, []);
}));

test("today's board opens from the menu, reads the pinned moment, goes back with a tap and follows the clock", async () => {
  const { browser, page, problems } = await openGame({ width: 1024, height: 600 }, undefined,
    { hasTouch: true });
  try {
    await page.locator('#menu [data-action="today"]').tap();
    await page.locator("#today").waitFor({ state: "visible" });
    assert.deepEqual(await page.locator("#today p").allTextContents(),
      ["2028년 12월 31일", "일요일", "겨울 · 밤"]);
    await checkAccessibility(page, "today's board");
    await page.screenshot({ path: `${SHOTS}/today.png` });
    await page.touchscreen.tap(200, 300);
    await page.locator("#menu").waitFor({ state: "visible" });

    // Left open across 17:00, the board turns to the evening with nobody touching the page.
    await page.clock.setFixedTime(new Date("2028-12-31T16:59:58Z"));
    await page.locator('#menu [data-action="today"]').tap();
    await page.locator("#today p").filter({ hasText: "겨울 · 낮" }).waitFor();
    await page.clock.setFixedTime(new Date("2028-12-31T17:00:00Z"));
    await page.locator("#today p").filter({ hasText: "겨울 · 저녁" }).waitFor({ timeout: 5000 });
    assert.deepEqual(problems, []);
  } finally {
    await browser.close();
  }
});

// Whether two boxes of the page share any area.
function boxesMeet(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The level's summary as the page shows it: its two buttons, visible and their labels, clear of
// every text of the dialog's card, on the stage and at least 44 CSS pixels high.
async function summaryButtons(page) {
  await page.locator("#modal-title").filter({ hasText: "단계를 마쳤습니다" }).waitFor();
  const box = (selector) => page.locator(selector).boundingBox();
  const primary = await box("#modal-primary");
  const secondary = await box("#modal-secondary");
  assert.equal(await page.locator("#modal-primary").innerText(), "다음 단계로");
  assert.equal(await page.locator("#modal-secondary").innerText(), "처음 화면으로");
  const stage = await box("#canvas");
  for (const button of [primary, secondary]) {
    assert.ok(button.height >= 44, `a button ${button.height} CSS pixels high`);
    assert.ok(button.x >= stage.x && button.x + button.width <= stage.x + stage.width &&
      button.y >= stage.y && button.y + button.height <= stage.y + stage.height, "on the stage");
    for (const text of ["#modal-title", "#modal-body", "#modal-lines"]) {
      assert.ok(!boxesMeet(button, await box(text)), `a button clear of ${text}`);
    }
  }
  assert.ok(Math.abs(primary.y - secondary.y) < 1, "the two in one row");
  return { primary, secondary };
}

test("a level's summary offers 다음 단계로 and 처음 화면으로 at their places by touch and by mouse, and Escape leaves it for the menu with one stopped row", async () => {
  for (const viewport of [{ width: 1024, height: 600 }, { width: 1920, height: 1080 }]) {
    const { page, problems } = await openGame(viewport, undefined,
      { hasTouch: true, acceptDownloads: true });
    const folder = mkdtempSync(join(tmpdir(), "tavlo-summary-"));
    try {
      const name = `${viewport.width}x${viewport.height}`;
      const playLevel = async () => {
        await page.locator('#menu [data-action="start"]').tap();
        for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page, true);
      };
      await playLevel();
      const { primary } = await summaryButtons(page);
      await page.screenshot({ path: `${SHOTS}/level-summary-${name}.png` });
      // The primary button by a finger goes on; the next summary's way home by the mouse.
      await page.touchscreen.tap(primary.x + 12, primary.y + 12);
      await page.locator("#modal").waitFor({ state: "hidden" });
      assert.match(await page.locator("#hud-left").innerText(), /단계 2/);
      for (let question = 0; question < 3; ++question) await answerCurrentQuestion(page);
      const { secondary } = await summaryButtons(page);
      await page.mouse.click(secondary.x + secondary.width - 12, secondary.y + secondary.height - 12);
      await page.locator("#menu").waitFor({ state: "visible" });
      let sessions = (await downloadedLogs(page, folder)).sessions.slice(1);
      assert.deepEqual(sessions.map((row) => row[1]), ["stopped"], "처음 화면으로 ends it stopped");

      await playLevel();
      await summaryButtons(page);
      await page.keyboard.press("Escape");
      await page.locator("#menu").waitFor({ state: "visible" });
      sessions = (await downloadedLogs(page, folder)).sessions.slice(1);
      assert.deepEqual(sessions.map((row) => row[1]), ["stopped", "stopped"],
        "Escape at the summary ends its session with one stopped row");
      assert.deepEqual(problems, []);
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  }
});

// A stand-in for the browser's speechSynthesis that keeps what it is asked to read. Its voices
// arrive late, as in Chromium, with a Korean one or with an English one alone.
function speechStandIn(korean) {
  return {
    content: `(() => {
      window.__spoken = [];
      let voices = [];
      const listeners = [];
      const stand = {
        getVoices: () => voices,
        speak(utterance) {
          window.__spoken.push({ text: utterance.text, lang: utterance.lang,
            rate: utterance.rate, voice: utterance.voice && utterance.voice.name });
          setTimeout(() => utterance.dispatchEvent(new Event("end")), 30);
        },
        cancel() {},
        addEventListener(type, listener) { if (type === "voiceschanged") listeners.push(listener); },
        speaking: false, pending: false, paused: false,
      };
      Object.defineProperty(window, "speechSynthesis", { value: stand, configurable: true });
      window.SpeechSynthesisUtterance = class extends EventTarget {
        constructor(text) {
          super();
          Object.assign(this, { text, lang: "", rate: 1, voice: null });
        }
      };
      setTimeout(() => {
        // A speech service's Korean voice comes first: it must never be taken.
        const remote = { lang: "ko-KR", name: "Remote Korean", localService: false };
        voices = ${korean} ? [{ lang: "en-US", name: "English" }, remote, { lang: "ko-KR", name: "Korean" }]
                           : [{ lang: "en-US", name: "English" }, remote];
        listeners.forEach((listener) => listener(new Event("voiceschanged")));
      }, 300);
    })();`,
  };
}

test("the page reads aloud in Korean: L reads the prompt then each option, today's board says 유월; without a Korean voice there is no button and nothing is read", async () => {
  for (const korean of [true, false]) {
    const { browser, page, problems } = await openGame({ width: 1440, height: 900 },
      speechStandIn(korean), { hasTouch: true });
    try {
      await page.waitForTimeout(600);  // the voices arrive
      await page.locator("#canvas").focus();
      await page.keyboard.press("Space");
      await page.locator(".block").first().waitFor();
      const [prompt, ...rest] = await blocks(page);
      const button = rest.find((block) => block.text === "다시 듣기");
      const options = rest.filter((block) => block !== button);
      await page.keyboard.press("l");
      await page.waitForTimeout(300);
      const spoken = await page.evaluate(() => window.__spoken);
      if (!korean) {
        assert.equal(button, undefined, "no 다시 듣기 without a Korean voice");
        assert.deepEqual(spoken, [], "nothing read, never by an English voice");
        assert.deepEqual(problems, []);
        continue;
      }
      assert.ok(button, "다시 듣기 shows once the Korean voice has come");
      for (const other of [prompt, ...options]) {
        assert.ok(!boxesMeet(button.box, other.box), `다시 듣기 clear of "${other.text}"`);
      }
      await page.screenshot({ path: `${SHOTS}/read-again.png` });
      assert.deepEqual(spoken.map((utterance) => utterance.text),
        [prompt.text, ...options.map((option) => option.text)]);
      assert.ok(spoken.every((utterance) => utterance.voice === "Korean" &&
        utterance.lang === "ko-KR" && utterance.rate === 1));

      // With 자동 읽기 on, today's board is read as a Korean reader says the date.
      await page.keyboard.press("Escape");
      await page.locator("#menu").waitFor({ state: "visible" });
      await holdByTouch(page, '#menu [data-action="corner"]');
      await page.locator('#people-controls [data-action="voice"]').tap();
      await page.locator('#people-controls [data-action="toggle-auto-read"]').tap();
      await page.locator('#people-controls [data-action="toggle-auto-read"]')
        .filter({ hasText: "켜져 있음" }).waitFor();
      await page.locator('#people-controls [data-action="back"]').tap();
      await page.locator('#people-controls [data-action="back"]').tap();
      await page.locator("#menu").waitFor({ state: "visible" });
      await page.clock.setFixedTime(new Date("2028-06-14T10:00:00Z"));
      await page.evaluate(() => { window.__spoken = []; });
      await page.locator('#menu [data-action="today"]').tap();
      await page.locator("#today").waitFor({ state: "visible" });
      await page.waitForFunction(() => window.__spoken.length >= 3);
      assert.deepEqual((await page.evaluate(() => window.__spoken)).map((utterance) => utterance.text),
        ["이천이십팔 년 유월 십사 일", "수요일", "여름, 아침"]);
      assert.deepEqual(problems, []);
    } finally {
      await browser.close();
    }
  }
});

test("a care worker leads a ten-question round with a clicker's keys, two people present, one turn each on the question the room heard, and their records, the corner and the staff view keep their turns", () => onFreshTablet(async ({ page, profile }) => {
  const { problems } = await openPage(page);
  await openCornerByTouch(page);
  await addInCorner(page, "김영희");
  await addInCorner(page, "박철수");
  await page.locator('#people-controls [data-action="back"]').tap();
  await page.locator('#people-controls [data-action="group"]').tap();
  await page.locator("#people-title").filter({ hasText: "오늘 오신 분" }).waitFor();
  for (const name of ["김영희", "박철수"]) {
    const tile = page.locator('#people-controls [data-action^="present:"]', { hasText: name });
    await tile.tap();
    await page.locator('#people-controls [data-action^="present:"][aria-pressed="true"]', { hasText: name }).waitFor();
  }
  assert.equal(await page.locator('#people-controls [data-action="round-length:10"]').getAttribute("class"),
    "control primary big", "ten questions unless the leader chooses otherwise");
  await page.screenshot({ path: `${SHOTS}/tablet-group-present.png` });
  await checkAccessibility(page, "오늘 오신 분");
  await page.locator('#people-controls [data-action="group-start"]').tap();
  await page.locator(".block").filter({ hasText: "2028년 12월 31일" }).waitFor();
  await page.screenshot({ path: `${SHOTS}/tablet-group-opening.png` });

  const texts = async () => (await blocks(page)).map((block) => block.text);
  const prompt = async () => (await texts()).find((text) => ANSWERS[text]);
  // The choices carry their numbers: "2. 일요일".
  const number = async (right) => {
    const answer = ANSWERS[await prompt()];
    const choices = (await texts()).filter((text) => /^\d\. /.test(text));
    assert.equal(choices.length >= 2, true, choices.join(" | "));
    const found = choices.find((text) => (text.slice(3) === answer) === right);
    return found.slice(0, 1);
  };
  const step = async (key, shows) => {
    await page.keyboard.press(key);
    await page.locator(".block").filter({ hasText: shows }).first().waitFor();
  };
  const tapName = async (name) => {
    const block = (await blocks(page)).find((each) => each.text === name);
    await page.touchscreen.tap(block.box.x + block.box.width / 2, block.box.y + block.box.height / 2);
  };
  // 1: 김영희's by a tap on her name, answered right with the number key; the room heard the
  // question she answers.
  await step("PageDown", "차례를 드릴 분을 누르세요");
  const heard = await prompt();
  assert.ok(heard, "the room's question shows");
  await tapName("김영희");
  await page.locator(".block").filter({ hasText: "김영희 님 차례" }).waitFor();
  assert.equal(await prompt(), heard, "her turn keeps the question the room heard");
  await page.screenshot({ path: `${SHOTS}/tablet-group-turn.png` });
  await step("Space", "1. ");
  await page.screenshot({ path: `${SHOTS}/tablet-group-choices.png` });
  await step(await number(true), "· 정답");
  await page.screenshot({ path: `${SHOTS}/tablet-group-answer.png` });
  // 2: 박철수's by Tab and Enter, answered wrong; his wrong choice is never marked.
  await step("ArrowRight", "차례를 드릴 분을 누르세요");
  const heardNext = await prompt();
  assert.ok(heardNext);
  await page.keyboard.press("Tab");
  await page.keyboard.press("Tab");
  await step("Enter", "박철수 님 차례");
  assert.equal(await prompt(), heardNext);
  await step("PageDown", "1. ");
  const wrong = await number(false);
  await step(wrong, "· 정답");
  assert.equal((await texts()).filter((text) => text.includes("정답")).length, 1);
  assert.ok(!(await texts()).some((text) => text.startsWith(`${wrong}. `) && text.includes("정답")));
  // 3-10: the room's, by the clicker's forward alone. At the third a tap on 김영희, who has had
  // her turn, only asks whether to give her another.
  for (let question = 3; question <= 10; question += 1) {
    await step("PageDown", `함께 하기 · ${question} / 10`);
    if (question === 3) {
      await tapName("김영희");
      await page.locator(".block").filter({ hasText: "김영희 님은 차례를 하셨습니다." }).waitFor();
      await page.screenshot({ path: `${SHOTS}/tablet-group-again.png` });
      assert.ok(!(await texts()).includes("김영희 님 차례"));
    }
    await step("PageDown", "1. ");
    await step("PageDown", "· 정답");
  }
  await step("PageDown", "함께해 주셔서 고맙습니다.");
  await page.screenshot({ path: `${SHOTS}/tablet-group-closing.png` });
  await page.keyboard.press("PageDown");
  await page.locator("#people-title").filter({ hasText: "누가 하시나요?" }).waitFor();

  // A turn is a day played: the corner's rows and the staff view say so.
  await openCornerByTouch(page);
  for (const name of ["김영희", "박철수"]) {
    assert.match(await page.locator('#people-controls [data-action^="player:"]', { hasText: name }).textContent(),
      /마지막으로 한 날: 2028년 12월 31일/);
  }
  await page.locator('#people-controls [data-action="staff"]').tap();
  await page.locator("#people-title").filter({ hasText: "기관 현황" }).waitFor();
  for (const name of ["김영희", "박철수"]) {
    assert.match(await page.locator('#people-controls [data-action^="staff-player:"]', { hasText: name }).textContent(),
      /12월 31일/);
  }

  await page.reload();
  const archive = await downloadRecordsOf(page, profile, "김영희");
  const people = zipRows(archive, "players.csv").slice(1);
  const code = (name) => people.find((row) => row[1] === name)[0];
  for (const person of people) {
    assert.match(person[5], /^2028-12-31T/, `${person[1]}: her day in the players' list`);
  }
  assert.deepEqual(zipRows(archive, "attendance.csv").map((row) => row.join(",")),
    ["player,day", `${code("김영희")},2028-12-31`, `${code("박철수")},2028-12-31`]);
  for (const [name, correct] of [["김영희", "1"], ["박철수", "0"]]) {
    const sessions = zipRows(archive, `players/${code(name)}/kelmi_34_time_orientation_sessions.csv`);
    assert.equal(sessions.length, 2, `${name}: one session of her own for the round`);
    assert.equal(sessions[1][1], "completed");
    const answers = zipRows(archive, `players/${code(name)}/kelmi_34_time_orientation_answers.csv`);
    assert.equal(answers.length, 2, `${name}: her one turn`);
    assert.equal(answers[1][9], correct);
  }
  assert.deepEqual(problems, []);
}));
