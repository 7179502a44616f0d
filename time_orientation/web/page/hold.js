// Buttons that act only after being held down (the carer's corner's door, and any control the
// game marks to hold), so a stray tap does nothing. Mouse, finger and the keyboard's Space or
// Enter can hold one. A press let go too early says how to open the door, beside the button, for
// a while. The times are the game's own (page_constants.js).

import { DOOR_HINT_MS, DOOR_HOLD_MS } from "./page_constants.js";

// Where the hint stands for a button whose box is box, in a window of width x height: above the
// button's top, its right edge at the button's, never nearer than 8 pixels to the window's edges.
export function hintPlace(box, width, height) {
  return {
    right: `${Math.max(8, width - box.right)}px`,
    bottom: `${Math.max(8, height - box.top + 12)}px`,
  };
}

// The holds of one page: act(action) runs a held button's action; hint is the element that says
// how to open the door. timers is the window's (or a test's) setTimeout and clearTimeout.
export function createHold({ act, hint, viewport, timers = globalThis }) {
  let holding = null;
  let hintTimer = null;
  function showHint(button) {
    const { width, height } = viewport();
    Object.assign(hint.style, hintPlace(button.getBoundingClientRect(), width, height));
    hint.hidden = false;
    timers.clearTimeout(hintTimer);
    hintTimer = timers.setTimeout(() => { hint.hidden = true; }, DOOR_HINT_MS);
  }
  function start(button) {
    if (holding) return;
    hint.hidden = true;
    button.classList.add("holding");
    holding = {
      button,
      timer: timers.setTimeout(() => { end(false); act(button.dataset.action); }, DOOR_HOLD_MS),
    };
  }
  function end(early = true) {
    if (!holding) return;
    timers.clearTimeout(holding.timer);
    holding.button.classList.remove("holding");
    if (early) showHint(holding.button);
    holding = null;
  }
  return {
    start,
    end,
    holding: () => holding !== null,
    // Makes button one to hold.
    holdable(button) {
      button.addEventListener("pointerdown", (event) => {
        if (event.button === 0) start(button);
      });
      for (const type of ["pointerup", "pointerleave", "pointercancel", "blur"]) {
        button.addEventListener(type, () => end());
      }
      button.addEventListener("keydown", (event) => {
        if ((event.key === " " || event.key === "Enter") && !event.repeat) {
          event.preventDefault();
          start(button);
        }
      });
      button.addEventListener("keyup", () => end());
    },
  };
}
