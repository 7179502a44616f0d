// The game's state as the page shows it: the game hands over one JSON object a frame that changed
// (web_dom_overlay.cpp writes it), and the page sets its menu, top bar, text blocks, toast,
// today's board, records screen, dialog, guide and control screens from it. Only what changed is
// rebuilt where rebuilding would lose something (the toast's colour, the guide's scroll, the name
// being typed).

import { byId, make, placed, setLines } from "./dom.js";
import { canvasTakesFocus, showModal } from "./modal.js";
import { LEAST_TYPE } from "./page_constants.js";
import { showRecords } from "./records.js";
import { fitType, shownWords, touchScreen } from "./wording.js";

// One text block of the game's frame, where the game laid it out, in its type and colour, in the
// page's words for a touch screen where touch is true.
export function blockView(block, touch = false) {
  return {
    tag: "div",
    className: "block",
    text: shownWords(block.text, touch),
    style: {
      ...placed(block),
      fontSize: `${block.fontSize}px`, fontWeight: String(block.fontWeight), color: block.color,
      padding: `${block.paddingY}px ${block.paddingX}px`, lineHeight: String(block.lineHeight),
    },
  };
}

// The menu's lines, and which button has the keyboard's ring (its buttons are menu.js's). The
// door shows held while the game counts a hold or the page holds it. The line of the device's file
// faults takes the hint's place while the game gives one.
export function menuView(state, holding) {
  return {
    hidden: !state.menuVisible,
    player: state.menuPlayer,
    level: state.menuLevel,
    focused: state.menuVisible ? state.focusAction : null,
    doorHeld: state.doorPercent >= 0 || holding,
    fileLine: state.menuFileLine || "",
  };
}

// today's board's three lines (date, weekday, season), or none while it does not show.
export function todayView(given) {
  const lines = given || [];
  return { hidden: lines.length === 0, date: lines[0] || "", weekday: lines[1] || "", season: lines[2] || "" };
}

// Remembers the last value of something shown: changed(value) says whether value differs from
// the last one it was given, and keeps it.
export function lastShown(initial) {
  let last = initial;
  return (value) => {
    if (value === last) return false;
    last = value;
    return true;
  };
}

function showMenu(view) {
  byId("menu").hidden = view.hidden;
  byId("start-hint").hidden = Boolean(view.fileLine);
  for (const [id, text] of [["menu-player", view.player], ["menu-level", view.level],
    ["menu-file", view.fileLine]]) {
    const line = byId(id);
    line.hidden = !text;
    line.textContent = text;
  }
  for (const button of byId("menu").querySelectorAll("button")) {
    button.classList.toggle("focused", button.dataset.action === view.focused);
    if (button.dataset.hold) button.classList.toggle("holding", view.doorHeld);
  }
}

// The page's view of the game's state: show(state) for each state the game hands over.
export function createStateView({ canvas, hold, showMenuButtons, showControls, showGuide }) {
  const toastChanged = lastShown("");
  return function show(state) {
    byId("loading").hidden = true;
    showMenuButtons(state.menuButtons);
    showMenu(menuView(state, hold.holding()));
    showControls(state);
    showGuide(state.guideLines || []);
    const today = todayView(state.todayLines);
    byId("today").hidden = today.hidden;
    byId("today-date").textContent = today.date;
    byId("today-weekday").textContent = today.weekday;
    byId("today-season").textContent = today.season;
    byId("hud").hidden = !state.hudVisible;
    setLines(byId("hud-left"), state.leftLines);
    setLines(byId("hud-right"), state.rightLines);
    byId("hud-center").textContent = state.centerLine;
    const touch = touchScreen();
    const blocks = state.contentBlocks.map((block) => make(blockView(block, touch)));
    byId("blocks").replaceChildren(...blocks);
    // A block's text as large as the game set it where it fits, smaller where it would spill.
    for (const block of blocks) fitType(block, LEAST_TYPE);
    if (toastChanged(state.toastText)) {
      const toast = byId("toast");
      toast.textContent = state.toastText;
      // The desktop's colours: green for a right answer, the error's shade for a wrong one.
      toast.style.color = state.toastColor || "";
      toast.style.borderColor = state.toastColor || "";
    }
    showRecords(state);
    // The page's buttons back send the screen's way back, as the game names it.
    for (const button of document.querySelectorAll("[data-back]")) button.dataset.action = state.backAction;
    const modal = byId("modal");
    const wasOpen = showModal(state, touch);
    if (canvasTakesFocus({
      nothingFocused: document.activeElement === document.body,
      closed: wasOpen && modal.hidden,
      field: Boolean(state.field),
    })) {
      canvas.focus();
    }
  };
}
