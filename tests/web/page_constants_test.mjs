// The values the page shares with the game, as the build writes them from the C++: every custom
// property the page's style sheet reads is defined (an undefined one silently drops the rule's
// value), and the values the page's markup and its manifest name by their properties exist.
import { test } from "node:test";
import assert from "node:assert/strict";
import { pageConstants, pageSource } from "./page_modules.mjs";

const defined = (css) => new Set([...css.matchAll(/(--[a-z0-9-]+)\s*:/g)].map((match) => match[1]));
const read = (css) => new Set([...css.matchAll(/var\((--[a-z0-9-]+)\)/g)].map((match) => match[1]));

test("every custom property the page's style sheet reads is defined by it, by the game's values or on the controls", () => {
  const generated = pageConstants("css");
  const style = pageSource("page.css");
  // A control's own colour, set on its button.
  const onControls = [...pageSource("page/controls.js").matchAll(/"(--[a-z0-9-]+)":/g)].map((match) => match[1]);
  const known = new Set([...defined(generated), ...defined(style), ...onControls]);
  const missing = [...read(style)].filter((name) => !known.has(name));
  assert.deepEqual(missing, []);
  // The values come in the forms CSS takes: lengths, times, colours and components, a fraction.
  for (const [, name, value] of generated.matchAll(/(--[a-z0-9-]+): ([^;]+);/g)) {
    assert.match(value, /^(\d+(px|ms)|#[0-9a-f]{6}|\d+, \d+, \d+|0\.\d{4})$/, name);
  }
});

test("the colours and sizes the page's markup and its manifest name by their custom properties are the game's", () => {
  const known = defined(pageConstants("css"));
  const named = [pageSource("index.html"), pageSource("manifest.webmanifest")]
    .flatMap((text) => [...text.matchAll(/"(--[a-z0-9-]+)"/g)].map((match) => match[1]));
  assert.ok(named.length >= 5, "the theme's colour and the canvas's size in the page, the theme's and the ground's colours in the manifest");
  assert.deepEqual(named.filter((name) => !known.has(name)), []);
});

test("the module and the style sheet give the same logical screen", () => {
  const module = pageConstants("js");
  const css = pageConstants("css");
  for (const [js, property] of [["SCREEN_WIDTH", "--screen-width"], ["SCREEN_HEIGHT", "--screen-height"]]) {
    const fromModule = module.match(new RegExp(`export const ${js} = (\\d+);`))[1];
    assert.match(css, new RegExp(`${property}: ${fromModule}px;`));
  }
});
