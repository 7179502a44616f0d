// The page's side of the program and of the site kept offline: the actions handed over in order,
// each file named under the page's build, one fresh start for a program of another build, the
// worker's answers awaited no longer than their time, and the stage fitted to the window.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { pendingActions, startAgainForBuild, versionedBy } = await pageModule("program");
const { ask, newerKept } = await pageModule("offline");
const { stageFit } = await pageModule("stage");
const { SCREEN_HEIGHT, SCREEN_WIDTH } = await pageModule("page_constants");

test("the game takes the page's actions in the order they came, each one waking it", () => {
  let wakes = 0;
  const queue = pendingActions(() => { wakes += 1; });
  assert.equal(queue.take(), null);
  queue.act("start");
  queue.act("name:김영희");
  assert.equal(wakes, 2);
  assert.deepEqual([queue.take(), queue.take(), queue.take()], ["start", "name:김영희", null]);
});

test("every file is asked for under the page's build, and as it is on a page without one", () => {
  assert.equal(versionedBy("0a1b2c3d4e5f")("tavlo.wasm"), "tavlo.wasm?v=0a1b2c3d4e5f");
  assert.equal(versionedBy("")("tavlo.wasm"), "tavlo.wasm");
});

test("a program of another build starts the page again once for that page's build, never without storage", () => {
  const kept = new Map();
  const storage = () => ({ getItem: (key) => kept.get(key) ?? null, setItem: (key, value) => kept.set(key, value) });
  assert.equal(startAgainForBuild("aaa", "aaa", storage), false);
  assert.equal(startAgainForBuild("old", "new1", storage), true);
  assert.equal(startAgainForBuild("old", "new1", storage), false);
  assert.equal(startAgainForBuild("old", "new2", storage), true);
  const refused = () => { throw new Error("SecurityError"); };
  assert.equal(startAgainForBuild("old", "new3", refused), false);
});

test("a worker's answer comes back through its own channel, and a silent worker gives null in time", async () => {
  const answering = { postMessage: (question, [port]) => port.postMessage(`${question}: abc`) };
  assert.equal(await ask(answering, "build"), "build: abc");
  const ports = [];
  const silent = { postMessage: (question, [port]) => ports.push(port) };
  const started = Date.now();
  assert.equal(await ask(silent, "build", 50), null);
  assert.ok(Date.now() - started >= 45);
  ports.forEach((port) => port.close());
  for (const [kept, build, newer] of [["b2", "b1", true], ["b1", "b1", false], [null, "b1", false]]) {
    assert.equal(newerKept(kept, build), newer, `${kept} ${build}`);
  }
});

test("the stage is the game's logical screen scaled whole into the window and centred; a portrait screen that shows it too small asks to be turned", () => {
  assert.deepEqual(stageFit(SCREEN_WIDTH, SCREEN_HEIGHT),
    { scale: 1, left: 0, top: 0, turn: false });
  const tablet = stageFit(1024, 600);
  assert.equal(tablet.scale, Math.min(1024 / SCREEN_WIDTH, 600 / SCREEN_HEIGHT));
  assert.equal(tablet.left, (1024 - SCREEN_WIDTH * tablet.scale) / 2);
  assert.equal(tablet.top, (600 - SCREEN_HEIGHT * tablet.scale) / 2);
  assert.equal(tablet.turn, false);
  for (const [width, height, turn] of [[390, 844, true], [1000, 1200, false], [844, 390, false]]) {
    assert.equal(stageFit(width, height).turn, turn, `${width} x ${height}`);
  }
});
