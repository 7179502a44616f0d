// The game's state as the page reads it: the menu's parts and ring, today's board, the frame's
// text blocks, what is rebuilt only on a change, and the dialog's buttons, focus and ground.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { blockView, lastShown, menuView, todayView } = await pageModule("state");
const { canvasTakesFocus, groundAction, modalButtons, modalPlaces } = await pageModule("modal");

test("a text block is placed, sized and typed as the game laid it out", () => {
  assert.deepEqual(blockView({
    text: "오늘은 무슨 요일인가요?", x: 120, y: 180, w: 1200, h: 140, fontSize: 67, fontWeight: 800,
    color: "#32373e", paddingX: 24, paddingY: 8, lineHeight: 1.25,
  }), {
    tag: "div", className: "block", text: "오늘은 무슨 요일인가요?",
    style: {
      left: "120px", top: "180px", width: "1200px", height: "140px", fontSize: "67px",
      fontWeight: "800", color: "#32373e", padding: "8px 24px", lineHeight: "1.25",
    },
  });
});

test("the menu rings the game's focus only while it shows, shows the door held while the game or the page holds it, and the file faults' line the game gives", () => {
  const state = {
    menuVisible: true, menuPlayer: "김영희 님", menuLevel: "", menuLevelOne: true, menuSwitch: false,
    menuPractice: true, focusAction: "records", doorPercent: -1,
  };
  const view = menuView(state, false);
  assert.equal(view.hidden, false);
  assert.equal(view.focused, "records");
  assert.equal(view.doorHeld, false);
  assert.equal(menuView({ ...state, menuVisible: false }, false).focused, null);
  // The line of the file faults, while the game gives one.
  assert.equal(view.fileLine, "");
  assert.equal(menuView({ ...state, menuFileLine: "기록 파일에 문제가 있어 관리에서 알려 드립니다" }, false).fileLine,
    "기록 파일에 문제가 있어 관리에서 알려 드립니다");
  for (const [percent, holding, held] of [[-1, false, false], [0, false, true], [60, false, true], [-1, true, true]]) {
    assert.equal(menuView({ ...state, doorPercent: percent }, holding).doorHeld, held, `${percent} ${holding}`);
  }
});

test("today's board shows while the game gives its lines", () => {
  assert.deepEqual(todayView(["2028년 6월 5일", "월요일", "여름"]),
    { hidden: false, date: "2028년 6월 5일", weekday: "월요일", season: "여름" });
  for (const none of [undefined, null, []]) {
    assert.deepEqual(todayView(none), { hidden: true, date: "", weekday: "", season: "" });
  }
});

test("a shown value counts as changed only when it differs from the last one shown", () => {
  const changed = lastShown("");
  assert.deepEqual(["", "정답입니다", "정답입니다", "", "다시 해 보세요", "정답입니다"].map(changed),
    [false, true, false, true, true, true]);
});

test("the dialog's buttons keep their order and hide while the game gives them no action", () => {
  assert.deepEqual(modalButtons({
    primaryAction: "next", primaryLabel: "다음 단계", secondaryAction: "", secondaryLabel: "",
  }), [
    { id: "modal-primary", action: "next", label: "다음 단계", hidden: false },
    { id: "modal-secondary", action: "", label: "", hidden: true },
  ]);
});

test("the dialog's buttons stand where the game placed its summary's controls of the same actions", () => {
  const state = {
    primaryAction: "next", primaryLabel: "다음 단계로", secondaryAction: "menu",
    secondaryLabel: "처음 화면으로", focusAction: "menu",
    summaryControls: [
      { action: "next", look: "primary", large: true, big: false, x: 300, y: 690, w: 431, h: 128 },
      { action: "menu", look: "secondary", large: false, big: true, x: 751, y: 690, w: 400, h: 128 },
    ],
  };
  assert.deepEqual(modalPlaces(state), {
    places: [
      { id: "modal-primary", place: { className: "control primary large",
        style: { left: "300px", top: "690px", width: "431px", height: "128px" } } },
      { id: "modal-secondary", place: { className: "control secondary big focused",
        style: { left: "751px", top: "690px", width: "400px", height: "128px" } } },
    ],
    textsBottom: 690,
  });
  // A game that places none leaves the dialog's own places, the texts centred on the stage.
  const unplaced = modalPlaces({ ...state, summaryControls: [] });
  assert.deepEqual(unplaced.places.map(({ place }) => place), [null, null]);
  assert.ok(unplaced.textsBottom > 690);
});

test("the canvas takes the keys when nothing has them or the dialog closed, never from the name field", () => {
  for (const [nothingFocused, closed, field, takes] of [
    [true, false, false, true],
    [false, true, false, true],
    [false, false, false, false],
    [true, true, true, false],
  ]) {
    assert.equal(canvasTakesFocus({ nothingFocused, closed, field }), takes,
      `${nothingFocused} ${closed} ${field}`);
  }
});

test("a press on the ground or beside the stage sends the ground's action the game names, if any", () => {
  for (const [action, beside, onGround, expected] of [
    ["start", false, true, "start"],
    ["start", true, false, "start"],
    ["start", false, false, null],
    ["next", false, true, "next"],
    ["", true, true, null],
    [undefined, true, false, null],
  ]) {
    assert.equal(groundAction(action, { beside, onGround }), expected,
      JSON.stringify([action, beside, onGround]));
  }
});
