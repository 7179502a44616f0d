// The menu's buttons as the game lists them: each one in the part of the menu its place names
// (the start button and any beside it, the row under them, the two lower corners), in the
// game's order. The page knows no button and no action: it knows the places, and a press hands
// the game the button's action as the game wrote it.

import { byId, make } from "./dom.js";

// Each place: the part of the menu it stands in, and its look there.
const PLACES = {
  start: { part: "menu-first", className: "primary" },
  "beside-start": { part: "menu-first", className: "secondary" },
  row: { part: "menu-row", className: "secondary" },
  "lower-left": { part: "menu-corners", className: "secondary group-door" },
  "lower-right": { part: "menu-corners", className: "secondary door" },
};

// The page's parts of the menu, each with the views of its buttons. holdLabel says a button
// that opens only when held how to open it, for a screen reader.
export function menuButtonViews(buttons, holdLabel) {
  const parts = Object.fromEntries(Object.values(PLACES).map(({ part }) => [part, []]));
  for (const button of buttons) {
    const place = PLACES[button.place] ?? PLACES.row;
    const view = {
      tag: "button",
      attributes: { type: "button", ...(button.hold ? { "aria-label": holdLabel } : {}) },
      className: place.className,
      dataset: { action: button.action, place: button.place, ...(button.hold ? { hold: "true" } : {}) },
      text: button.label,
    };
    parts[place.part].push(view);
  }
  return parts;
}

// The menu's buttons, made again only when the game lists others, so a button keeps its focus
// and a hold while the menu stays the same. act takes a press, hold the buttons to hold.
export function createMenu({ act, hold }) {
  let shown = "";
  return function show(buttons) {
    // Off the menu the game lists none; the menu's last buttons stay behind it, hidden.
    if (!buttons || buttons.length === 0) return;
    const key = JSON.stringify(buttons);
    if (key === shown) return;
    shown = key;
    const menu = byId("menu");
    for (const [part, views] of Object.entries(menuButtonViews(buttons, menu.dataset.holdLabel))) {
      byId(part).replaceChildren(...views.map((view) => {
        const element = make(view);
        if (element.dataset.hold) {
          hold.holdable(element);
        } else {
          element.addEventListener("click", () => act(element.dataset.action));
        }
        return element;
      }));
    }
  };
}
