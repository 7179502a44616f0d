// The page's words on a touch screen, under Node's own runner with the values the build wrote.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageConstants, pageModule } from "./page_modules.mjs";

const { shownWords, touchScreen } = await pageModule("wording");
const { TOUCH_WORDING } = await pageModule("page_constants");

test("a finger's device is told by a coarse pointer or one that cannot hover, and none is under Node", () => {
  const media = (matching) => (query) => ({ matches: matching.includes(query) });
  for (const [matching, touch] of [
    [["(pointer: coarse)"], true],
    [["(hover: none)"], true],
    [["(pointer: coarse)", "(hover: none)"], true],
    [[], false],
  ]) {
    assert.equal(touchScreen(media(matching)), touch, matching.join(", "));
  }
  assert.equal(touchScreen(undefined), false);
});

test("on a touch screen no text the page shows names a key, and every other text is shown as it is", () => {
  const keys = /스페이스|ESC|화살표|[A-Z] 키/;
  const named = Object.keys(TOUCH_WORDING);
  assert.ok(named.length > 0);
  for (const text of named) {
    assert.match(text, keys, "each text it words anew names a key");
    assert.doesNotMatch(shownWords(text, true), keys, text);
    assert.equal(shownWords(text, false), text, "the keys' words stay where there are keys");
  }
  assert.equal(shownWords("오늘은 무슨 요일인가요?", true), "오늘은 무슨 요일인가요?");
  assert.match(pageConstants("js"), /export const LEAST_TYPE = \d+;/);
});
