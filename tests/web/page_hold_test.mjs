// The buttons held to act: a hold of the game's time acts once, a press let go too early says how
// beside the button for the game's time, and the hint stays inside the window.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { createHold, hintPlace } = await pageModule("hold");
const { DOOR_HINT_MS, DOOR_HOLD_MS } = await pageModule("page_constants");

// Timers that run only when the test moves the clock.
function clock() {
  let now = 0;
  let next = 1;
  const waiting = new Map();
  return {
    setTimeout(run, ms) {
      waiting.set(next, { run, at: now + ms });
      return next++;
    },
    clearTimeout(id) { waiting.delete(id); },
    advance(ms) {
      now += ms;
      for (const [id, timer] of [...waiting].sort((a, b) => a[1].at - b[1].at)) {
        if (timer.at <= now && waiting.delete(id)) timer.run();
      }
    },
  };
}

function button(action) {
  const element = new EventTarget();
  const classes = new Set();
  Object.assign(element, {
    dataset: { action },
    classList: { add: (name) => classes.add(name), remove: (name) => classes.delete(name) },
    getBoundingClientRect: () => ({ top: 700, right: 1000 }),
    held: () => classes.has("holding"),
  });
  return element;
}

function page() {
  const timers = clock();
  const acted = [];
  const hint = { hidden: true, style: {} };
  const hold = createHold({
    act: (action) => acted.push(action), hint, timers,
    viewport: () => ({ width: 1024, height: 768 }),
  });
  return { timers, acted, hint, hold };
}

test("a button held for the game's time acts once and leaves no hint", () => {
  const { timers, acted, hint, hold } = page();
  const door = button("corner");
  hold.start(door);
  assert.equal(door.held(), true);
  assert.equal(hold.holding(), true);
  timers.advance(DOOR_HOLD_MS - 1);
  assert.deepEqual(acted, []);
  timers.advance(1);
  assert.deepEqual(acted, ["corner"]);
  assert.equal(door.held(), false);
  assert.equal(hold.holding(), false);
  // Letting go afterwards is no early release.
  hold.end();
  timers.advance(DOOR_HOLD_MS);
  assert.deepEqual(acted, ["corner"]);
  assert.equal(hint.hidden, true);
});

test("a press let go too early does nothing but show the hint beside the button, which goes after the game's time", () => {
  const { timers, acted, hint, hold } = page();
  const door = button("corner");
  hold.start(door);
  timers.advance(DOOR_HOLD_MS / 2);
  hold.end();
  assert.equal(hint.hidden, false);
  assert.deepEqual(hint.style, { right: "24px", bottom: "80px" });
  timers.advance(DOOR_HOLD_MS);
  assert.deepEqual(acted, []);
  timers.advance(DOOR_HINT_MS - DOOR_HOLD_MS - 1);
  assert.equal(hint.hidden, false);
  timers.advance(1);
  assert.equal(hint.hidden, true);
});

test("a second hold while one runs is ignored, and a new hold hides the hint", () => {
  const { timers, acted, hint, hold } = page();
  const first = button("corner");
  const second = button("delete:2");
  hold.start(first);
  hold.start(second);
  assert.equal(second.held(), false);
  hold.end();
  assert.equal(hint.hidden, false);
  hold.start(second);
  assert.equal(hint.hidden, true);
  timers.advance(DOOR_HOLD_MS);
  assert.deepEqual(acted, ["delete:2"]);
});

test("the keyboard holds with Space or Enter, a repeat of the key not again, and the key's release lets go", () => {
  const { timers, acted, hold } = page();
  const door = button("corner");
  hold.holdable(door);
  const key = (type, init) => {
    const event = new Event(type, { cancelable: true });
    Object.assign(event, init);
    door.dispatchEvent(event);
    return event;
  };
  assert.equal(key("keydown", { key: "Enter", repeat: false }).defaultPrevented, true);
  assert.equal(door.held(), true);
  key("keyup", {});
  assert.equal(door.held(), false);
  assert.equal(key("keydown", { key: "a", repeat: false }).defaultPrevented, false);
  key("keydown", { key: " ", repeat: true });
  assert.equal(door.held(), false);
  key("keydown", { key: " ", repeat: false });
  timers.advance(DOOR_HOLD_MS);
  assert.deepEqual(acted, ["corner"]);
});

test("the hint stands above the button at its right edge, never nearer than 8 pixels to the window's edges", () => {
  assert.deepEqual(hintPlace({ top: 500, right: 900 }, 1000, 600), { right: "100px", bottom: "112px" });
  assert.deepEqual(hintPlace({ top: 700, right: 1000 }, 1000, 600), { right: "8px", bottom: "8px" });
});
