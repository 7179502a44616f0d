// The control screens' views: every control placed and dressed from the game's payload alone,
// the page's lines below the title, and the name field kept while its page stays.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { controlView, fieldKey, fieldKeyAction, linesView, pressedAction } = await pageModule("controls");
const { SMALL_LINE } = await pageModule("page_constants");

const base = { x: 100, y: 200, w: 300, h: 120, label: "김영희", detail: "", colour: "", action: "pick:1" };

test("a control goes where the game laid it, with its look, size and the keyboard's ring as classes", () => {
  for (const [control, focus, classes] of [
    [{ ...base, look: "primary" }, "", "control primary"],
    [{ ...base, look: "secondary", big: true }, "pick:1", "control secondary big focused"],
    [{ ...base, look: "tile", hold: true }, "other", "control tile hold"],
  ]) {
    const view = controlView(control, focus);
    assert.equal(view.tag, "button");
    assert.equal(view.className, classes);
    assert.deepEqual(view.style, { left: "100px", top: "200px", width: "300px", height: "120px" });
    assert.deepEqual(view.dataset, { action: "pick:1" });
    assert.equal(view.attributes.type, "button");
  }
  // Her colour, and the edge at 3:1 the game gives for it.
  assert.deepEqual(controlView({ ...base, look: "tile", colour: "#ff8800", edge: "#b36000" }, "")
    .properties, { "--tile": "#ff8800", "--tile-edge": "#b36000" });
  assert.deepEqual(controlView({ ...base, look: "tile" }, "").properties, {});
});

test("each look shows what it holds: a swatch only names itself to the screen reader, table cells sit under their heads, a toggling tile and a row show their detail", () => {
  const swatch = controlView({ ...base, look: "swatch", label: "파랑", colour: "#3366cc", chosen: true }, "");
  assert.equal(swatch.text, undefined);
  assert.equal(swatch.children, undefined);
  assert.equal(swatch.attributes["aria-label"], "파랑 #3366cc");
  assert.equal(swatch.attributes["aria-pressed"], "true");

  const row = controlView({
    ...base, look: "table-row", cells: [{ text: "김영희", x: 140 }, { text: "80%", x: 360 }],
  }, "");
  assert.deepEqual(row.children, [
    { text: "김영희", style: { left: "40px" } }, { text: "80%", style: { left: "260px" } },
  ]);

  // Whatever its action, a tile that toggles says whether it is on, as chosen tells.
  for (const action of ["present:3", "pick:3", "anything"]) {
    const present = controlView({ ...base, look: "tile", action, toggles: true, chosen: false, detail: "3번" }, "");
    assert.equal(present.attributes["aria-pressed"], "false");
    assert.deepEqual(present.children, [{ text: "김영희" }, { className: "detail", text: "3번" }]);
    const presentBare = controlView({ ...base, look: "tile", action, toggles: true, chosen: true }, "");
    assert.equal(presentBare.attributes["aria-pressed"], "true");
    assert.deepEqual(presentBare.children, [{ text: "김영희" }]);
  }

  // A tile that does not toggle is only its label, even with the action of one that does.
  for (const action of ["pick:1", "present:3"]) {
    const tile = controlView({ ...base, look: "tile", action, toggles: false, detail: "3번" }, "");
    assert.equal(tile.text, "김영희");
    assert.equal(tile.children, undefined);
    assert.equal(tile.attributes["aria-pressed"], undefined);
  }

  assert.deepEqual(controlView({ ...base, look: "row", detail: "다음 게임: 4단계부터" }, "").children,
    [{ text: "김영희" }, { className: "detail", text: "다음 게임: 4단계부터" }]);
});

// A field as the game sends it, its actions written by the game; the page adds nothing of its own.
const field = { label: "이름", text: "", secret: false, action: "typed=", cancel: "leave" };

test("the control that gives the field's text sends it with the field's action while the field shows, any other its own action", () => {
  const save = { ...base, action: "keep", sendsField: true };
  for (const [control, shown, typed, expected] of [
    [save, field, "박철수", "typed=박철수"],
    [save, field, "", "typed="],
    [save, { ...field, action: "name:" }, "이순자, \"할머니\"", "name:이순자, \"할머니\""],
    [save, null, "박철수", "keep"],
    [{ ...base, action: "save", sendsField: false }, field, "박철수", "save"],
    [{ ...base, action: "back" }, field, "박철수", "back"],
  ]) {
    assert.equal(pressedAction(control, shown, typed), expected,
      `${control.action} with ${shown && shown.action} and ${typed}`);
  }
});

test("Enter in the field gives its text with the field's action unless an input method composes, Escape gives it up, other keys stay", () => {
  for (const [key, composing, expected] of [
    ["Enter", false, "typed=김영"],
    ["Enter", true, null],
    ["Escape", false, "leave"],
    ["Escape", true, "leave"],
    ["a", false, null],
    ["Backspace", false, null],
  ]) {
    assert.equal(fieldKeyAction(key, composing, field, "김영"), expected, `${key} ${composing}`);
  }
});

const page = {
  controlsLinesTop: 140, controlsLines: ["● 연결됨 센터", "두 번째 줄"], controlsStatus: "good",
  controlsHeads: [{ text: "이름", x: 60 }, { text: "정답", x: 400 }], controlsHeadsTop: 300,
};

test("the page's lines stand one small line apart from where the game starts them, a status as its mark and words in a band, the message below the last", () => {
  const view = linesView(page);
  assert.deepEqual(view.lines.map((line) => line.style.top), ["140px", `${140 + SMALL_LINE}px`]);
  assert.deepEqual(view.lines[0].children, [{
    className: "status good",
    children: [
      { className: "mark", attributes: { "aria-hidden": "true" }, text: "●" },
      { text: "연결됨 센터" },
    ],
  }]);
  assert.equal(view.lines[1].text, "두 번째 줄");
  assert.equal(view.belowTop, `${140 + 2 * SMALL_LINE}px`);
  assert.deepEqual(view.heads, [
    { text: "이름", style: { left: "60px", top: "300px" } },
    { text: "정답", style: { left: "400px", top: "300px" } },
  ]);

  // Without a status the first line is plain text like the rest.
  const plain = linesView({ ...page, controlsStatus: "" });
  assert.equal(plain.lines[0].text, "● 연결됨 센터");
  assert.equal(plain.lines[0].children, undefined);
  assert.equal(linesView({ ...page, controlsLines: [] }).belowTop, "140px");
});

test("the name field keeps what is typed while its page stays, and takes the game's text on another page", () => {
  const naming = { controlsTitle: "이름 바꾸기", field: { text: "김영희" } };
  assert.equal(fieldKey(naming), fieldKey({ ...naming, field: { text: "김영" } }));
  assert.notEqual(fieldKey(naming), fieldKey({ ...naming, controlsTitle: "새 사람" }));
  assert.notEqual(fieldKey(naming), fieldKey({ ...naming, field: null }));
});
