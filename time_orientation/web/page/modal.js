// The dialogs over the game: the level and game summaries with their two buttons, each at the
// place the game laid it out (summaryControls), and where the keyboard's focus goes as they open
// and close. The game's own keys (Space, Esc, I, the arrows) reach it while the canvas has the
// focus; the page's buttons stay one Tab away.

import { byId, placed, setLines } from "./dom.js";
import { SCREEN_HEIGHT } from "./page_constants.js";
import { shownWords } from "./wording.js";

// The dialog's two buttons in the page's order, each hidden while the game gives it no action.
export function modalButtons(state) {
  return [
    { id: "modal-primary", action: state.primaryAction, label: state.primaryLabel },
    { id: "modal-secondary", action: state.secondaryAction, label: state.secondaryLabel },
  ].map((button) => ({ ...button, hidden: !button.action }));
}

// Where and how each of the dialog's buttons stands: at the rectangle of the game's control of
// the same action, in its look and type ("control primary large"), ringed while the game's keys
// are on it. A button without a control keeps the dialog's own place (null). The texts stand
// centred above the row's top (textsBottom, in logical pixels from the stage's top).
export function modalPlaces(state, buttons = modalButtons(state)) {
  const controls = state.summaryControls || [];
  const places = buttons.map(({ id, action }) => {
    const control = action ? controls.find((given) => given.action === action) : undefined;
    if (!control) return { id, place: null };
    const classes = ["control", control.look];
    if (control.large) classes.push("large");
    else if (control.big) classes.push("big");
    if (control.action === state.focusAction) classes.push("focused");
    return { id, place: { className: classes.join(" "), style: placed(control) } };
  });
  const top = Math.min(SCREEN_HEIGHT, ...controls.map((control) => control.y));
  return { places, textsBottom: top };
}

// Whether the canvas takes the focus after a state is shown: when nothing has it, or the dialog
// that had it has just closed, but never away from the name field.
export function canvasTakesFocus({ nothingFocused, closed, field }) {
  return (nothingFocused || closed) && !field;
}

// What a press on the page's ground (not on a button) does: what the game names for the ground of
// the screen that shows (groundAction), when the press fell on the part of the page that shows
// it or on the bars beside the stage, which count as the ground of each. null: the press does
// nothing.
export function groundAction(action, { beside, onGround }) {
  return action && (beside || onGround) ? action : null;
}

// Shows the dialog of state, in the page's words for a touch screen where touch is true; says
// whether it was open before. The game's kicker (an English word over the title) is not shown:
// the title says it in Korean.
export function showModal(state, touch = false) {
  const modal = byId("modal");
  const wasOpen = !modal.hidden;
  modal.hidden = !state.modalVisible;
  byId("modal-title").textContent = state.modalTitle;
  byId("modal-body").textContent = shownWords(state.modalBody, touch);
  setLines(byId("modal-lines"), state.modalLines);
  const buttons = modalButtons(state);
  for (const { id, action, label, hidden } of buttons) {
    const button = byId(id);
    button.hidden = hidden;
    button.dataset.action = action;
    button.textContent = label;
  }
  const { places, textsBottom } = modalPlaces(state, buttons);
  for (const { id, place } of places) {
    const button = byId(id);
    button.className = place ? place.className : button.dataset.look;
    button.removeAttribute("style");
    if (place) Object.assign(button.style, place.style);
  }
  // The card stands centred in the room above the buttons' row.
  modal.style.paddingBottom = `${SCREEN_HEIGHT - textsBottom}px`;
  return wasOpen;
}
