// The page's words and type for what the game gives it: on a touch screen, where there are no keys
// to press, a text that names keys is shown in the catalogue's words for touch (TOUCH_WORDING,
// which the build writes from the C++); and a text too large for its box is set smaller until it
// fits, as the desktop sets a long name smaller in its button.

import { TOUCH_WORDING } from "./page_constants.js";

// Whether the device is worked by touch: its main pointer is a finger, or it cannot hover. media
// is the window's matchMedia (none under Node: no touch).
export function touchScreen(media = globalThis.matchMedia) {
  if (typeof media !== "function") return false;
  return media("(pointer: coarse)").matches || media("(hover: none)").matches;
}

// text as the page shows it, on a touch screen or not.
export function shownWords(text, touch) {
  return touch && Object.hasOwn(TOUCH_WORDING, text) ? TOUCH_WORDING[text] : text;
}

// Sets element's type smaller, two pixels a step and never under least, while its text runs out
// of its box (wider or higher than it); lines still break only between words.
export function fitType(element, least) {
  let size = parseFloat(getComputedStyle(element).fontSize);
  while (size > least && (element.scrollWidth > element.clientWidth + 1
    || element.scrollHeight > element.clientHeight + 1)) {
    size -= 2;
    element.style.fontSize = `${size}px`;
  }
}
