// Plays the browser build in WebKit, the engine of every browser on an iPad: Debian's WebKitGTK
// MiniBrowser (TAVLO_MINIBROWSER) driven over WebDriver (WebKitWebDriver at TAVLO_WEBKIT_DRIVER,
// started by scripts/test-web.sh under Xvfb). The main flow: a level started, two answers, the page reloaded
// in the middle of the level, the records screen, and the download, whose archive must hold the
// answers and the one "stopped" row the next start gives the cut-off session. WebKit's driver
// refuses clicks on the page's text blocks, which let presses through to the canvas, so every press
// is a pointer action at page coordinates. The clock is the machine's: the right answers are worked
// out from the page's own date. The test says whether this WebKit keeps the site through its
// service worker; the game plays either way.
import { test } from "node:test";
import assert from "node:assert/strict";
import { mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { zipRows } from "./records_archive.mjs";

const URL = process.env.TAVLO_URL ?? "http://127.0.0.1:8089/";
const DRIVER = process.env.TAVLO_WEBKIT_DRIVER ?? "http://127.0.0.1:4444";
const MINIBROWSER = process.env.TAVLO_MINIBROWSER ??
  "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser";

// One WebDriver command; the value of its answer, or an error naming the driver's complaint.
async function command(method, path, body) {
  const response = await fetch(`${DRIVER}${path}`, {
    method,
    headers: { "Content-Type": "application/json" },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`${method} ${path}: ${JSON.stringify(answer.value)}`);
  return answer.value;
}

class Browser {
  static async open() {
    const { sessionId } = await command("POST", "/session", {
      capabilities: {
        alwaysMatch: {
          browserName: "MiniBrowser",
          "webkitgtk:browserOptions": { binary: MINIBROWSER, args: ["--automation"] },
        },
      },
    });
    return new Browser(sessionId);
  }

  constructor(id) { this.path = `/session/${id}`; }
  close() { return command("DELETE", this.path); }
  go(url) { return command("POST", `${this.path}/url`, { url }); }
  reload() { return command("POST", `${this.path}/refresh`, {}); }
  run(script, ...args) { return command("POST", `${this.path}/execute/sync`, { script, args }); }
  runAsync(script, ...args) {
    return command("POST", `${this.path}/execute/async`, { script, args });
  }

  // A mouse press at page coordinates.
  async pressAt(x, y) {
    await command("POST", `${this.path}/actions`, {
      actions: [{
        type: "pointer", id: "mouse", parameters: { pointerType: "mouse" },
        actions: [
          { type: "pointerMove", origin: "viewport", x: Math.round(x), y: Math.round(y) },
          { type: "pointerDown", button: 0 }, { type: "pointerUp", button: 0 },
        ],
      }],
    });
    await command("DELETE", `${this.path}/actions`);
  }

  // A press in the middle of the element the selector names.
  async press(selector) {
    const box = await this.run(
      "return document.querySelector(arguments[0]).getBoundingClientRect().toJSON()", selector);
    await this.pressAt(box.x + box.width / 2, box.y + box.height / 2);
  }

  // Waits until the script gives something other than false, null or undefined; that value.
  async until(what, script, ...args) {
    const deadline = Date.now() + 20000;
    for (;;) {
      const value = await this.run(script, ...args);
      if (value !== false && value !== null && value !== undefined) return value;
      if (Date.now() > deadline) throw new Error(`waited 20 s for ${what}`);
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
  }

  visible(selector) {
    return this.until(`${selector} to show`, `const element = document.querySelector(arguments[0]);
      return !!element && !element.hidden && element.getClientRects().length > 0;`, selector);
  }
}

// The right answer of each question at the page's own moment, as the game reads its clock.
async function answersNow(browser) {
  const [weekday, month, year, day, hour] = await browser.run(`const now = new Date();
    return [now.getDay(), now.getMonth() + 1, now.getFullYear(), now.getDate(), now.getHours()];`);
  const WEEKDAYS = ["일요일", "월요일", "화요일", "수요일", "목요일", "금요일", "토요일"];
  const season = [12, 1, 2].includes(month) ? "겨울" : month <= 5 ? "봄" : month <= 8 ? "여름" : "가을";
  const part = hour >= 5 && hour < 11 ? "아침" : hour >= 11 && hour < 17 ? "낮"
    : hour >= 17 && hour < 21 ? "저녁" : "밤";
  return {
    "오늘은 무슨 요일인가요?": WEEKDAYS[weekday],
    "지금은 어느 계절인가요?": season,
    "지금은 하루 중 언제인가요?": part,
    "지금은 몇 월인가요?": `${month}월`,
    "올해는 몇 년도인가요?": `${year}년`,
    "오늘은 며칠인가요?": `${day}일`,
    "내일은 무슨 요일인가요?": WEEKDAYS[(weekday + 1) % 7],
  };
}

// Answers the question on screen rightly by a press on its button, and waits out the toast.
async function answerCurrentQuestion(browser, answers) {
  const blocks = await browser.until("the question's texts", `const blocks = [...document
    .querySelectorAll(".block")].map((element) => ({ text: element.textContent,
      box: element.getBoundingClientRect().toJSON() }));
    return blocks.length > 1 ? blocks : null;`);
  const [prompt, ...options] = blocks;
  const answer = answers[prompt.text];
  assert.ok(answer, `unknown question ${prompt.text}`);
  const option = options.find((candidate) => candidate.text === answer);
  assert.ok(option, `no option ${answer} among ${options.map((o) => o.text)}`);
  await browser.pressAt(option.box.x + option.box.width / 2, option.box.y + option.box.height / 2);
  await browser.until("the toast", `return document.querySelector("#toast").textContent
    .includes("맞았습니다.")`);
  await browser.until("the toast to go", `return document.querySelector("#toast").textContent === ""`);
}

// The archive the page's download button makes, caught before the browser saves it.
async function downloadedArchive(browser) {
  await browser.run(`window.tavloArchive = null;
    const make = URL.createObjectURL;
    URL.createObjectURL = (blob) => { window.tavloArchive = blob; return make(blob); };`);
  await browser.press("#download-records");
  const encoded = await browser.runAsync(`const done = arguments[arguments.length - 1];
    const wait = () => window.tavloArchive
      ? window.tavloArchive.arrayBuffer().then((buffer) => {
          let text = "";
          for (const byte of new Uint8Array(buffer)) text += String.fromCharCode(byte);
          done(btoa(text));
        })
      : setTimeout(wait, 50);
    wait();`);
  return Buffer.from(encoded, "base64");
}

test("WebKit: a level, a reload in its middle, the records and the download", async () => {
  const browser = await Browser.open();
  const folder = mkdtempSync(join(tmpdir(), "tavlo-webkit-"));
  try {
    await browser.go(URL);
    await browser.visible("#menu");
    const answers = await answersNow(browser);
    await browser.press('#menu [data-action="start"]');
    for (let question = 0; question < 2; ++question) {
      await answerCurrentQuestion(browser, answers);
    }
    await browser.reload();  // in the middle of the level
    await browser.visible("#menu");
    await browser.reload();  // a second start owes nothing more
    await browser.visible("#menu");
    // The page runs the program of its own build, whether or not this WebKit offers the service
    // worker that keeps the site.
    const builds = await browser.run(`return [
      document.querySelector('meta[name="tavlo-build"]').content, window.Module.tavloBuild,
      "serviceWorker" in navigator && navigator.serviceWorker.controller !== null]`);
    assert.match(builds[0], /^[0-9a-f]{12}$/);
    assert.equal(builds[1], builds[0]);
    console.log(`WebKit ${builds[2] ? "keeps the site through its service worker" : "offers no service worker here"}`);

    await browser.press('#menu [data-action="records"]');
    await browser.visible("#records");
    const lines = await browser.run(`return document.querySelector("#records-lines").textContent`);
    assert.match(lines, /1일 게임을 했습니다/);

    const archive = join(folder, "records.zip");
    writeFileSync(archive, await downloadedArchive(browser));
    const sessions = zipRows(archive, "kelmi_34_time_orientation_sessions.csv");
    const answered = zipRows(archive, "kelmi_34_time_orientation_answers.csv");
    assert.equal(answered.length, 3, "the header and two answers");
    assert.equal(sessions.length, 2, "the header and one session");
    const [header, row] = sessions;
    const value = (name) => row[header.indexOf(name)];
    assert.equal(value("status"), "stopped");
    assert.equal(value("started_at"), answered[1][1]);
    assert.equal(Number(value("correct_actions")), 2);
    assert.equal(Number(value("wrong_actions")), 0);
  } finally {
    rmSync(folder, { recursive: true, force: true });
    await browser.close();
  }
});
