// A short message at the top of the page with a button that closes it and gives the keys back
// to the game.

import { byId } from "./dom.js";

export function notify(text) {
  byId("notice-text").textContent = text;
  byId("notice").hidden = false;
}

// Takes the notice away if it still says text.
export function withdraw(text) {
  if (byId("notice-text").textContent === text) byId("notice").hidden = true;
}

export function closableNotice(canvas) {
  byId("notice-ok").addEventListener("click", () => {
    byId("notice").hidden = true;
    canvas.focus();
  });
}
