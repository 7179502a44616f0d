// The menu's buttons as the game lists them: each in its place's part of the menu, in the game's
// order, with its look, its action and, for the door, what holding it takes.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageModule } from "./page_modules.mjs";

const { menuButtonViews } = await pageModule("menu");

const PLAYER_MENU = [
  { action: "start", label: "시작하기", place: "start", hold: false },
  { action: "practice", label: "맞춤 연습", place: "beside-start", hold: false },
  { action: "records", label: "기록 보기", place: "row", hold: false },
  { action: "level-one", label: "1단계부터", place: "row", hold: false },
  { action: "group", label: "함께 하기", place: "lower-left", hold: false },
  { action: "corner", label: "관리", place: "lower-right", hold: true },
];

test("each button goes to its place's part of the menu in the game's order, with its place's look", () => {
  const parts = menuButtonViews(PLAYER_MENU, "2초 동안 누르고 계세요");
  const summary = Object.fromEntries(Object.entries(parts).map(([part, views]) => [
    part, views.map((view) => `${view.dataset.action} ${view.className}`),
  ]));
  assert.deepEqual(summary, {
    "menu-first": ["start primary", "practice secondary"],
    "menu-row": ["records secondary", "level-one secondary"],
    "menu-corners": ["group secondary group-door", "corner secondary door"],
  });
  assert.equal(parts["menu-first"][0].text, "시작하기");
  assert.equal(parts["menu-row"][1].dataset.place, "row");
});

test("only a button to hold is marked to hold and tells a screen reader how", () => {
  const corners = menuButtonViews(PLAYER_MENU, "2초 동안 누르고 계세요")["menu-corners"];
  assert.deepEqual(corners.map((view) => [view.dataset.hold, view.attributes["aria-label"]]), [
    [undefined, undefined], ["true", "2초 동안 누르고 계세요"],
  ]);
});

test("a guest's menu has no part beside the start, and a place the page does not know joins the row", () => {
  const parts = menuButtonViews([
    { action: "start", label: "시작하기", place: "start", hold: false },
    { action: "later", label: "나중에", place: "somewhere-new", hold: false },
  ], "");
  assert.deepEqual(parts["menu-first"].map((view) => view.dataset.action), ["start"]);
  assert.deepEqual(parts["menu-row"].map((view) => view.dataset.action), ["later"]);
  assert.deepEqual(parts["menu-corners"], []);
});
