// The picker and the corner's pages: the game's controls as page buttons at the places the game
// laid them out, its lines of text, the column heads and the name field. The views are plain
// descriptions of the page's elements, made by dom.js.

import { byId, make, placed } from "./dom.js";
import { LEAST_TYPE, SMALL_LINE } from "./page_constants.js";
import { fitType } from "./wording.js";

// The button of one control: its look and size as classes, its place, its colour, and what it
// shows (a swatch its name for the screen reader only, a table row its cells under the heads, a
// control that toggles and a row their name with a detail under it). The page knows no action:
// a press hands the game the control's action as the game wrote it.
export function controlView(control, focusAction) {
  const classes = ["control", control.look];
  if (control.big) classes.push("big");
  if (control.hold) classes.push("hold");
  if (control.action === focusAction) classes.push("focused");
  const view = {
    tag: "button",
    attributes: { type: "button" },
    className: classes.join(" "),
    dataset: { action: control.action },
    style: placed(control),
    properties: control.colour ? { "--tile": control.colour, "--tile-edge": control.edge } : {},
  };
  const detail = { className: "detail", text: control.detail };
  if (control.look === "swatch") {
    view.attributes["aria-label"] = `${control.label} ${control.colour}`;
    view.attributes["aria-pressed"] = String(control.chosen);
  } else if (control.look === "table-row") {
    // Each cell under its head, where the game places it.
    view.children = control.cells.map((cell) => ({
      text: cell.text, style: { left: `${cell.x - control.x}px` },
    }));
  } else if (control.toggles) {
    // A control that stands on or off (a person marked present) says which.
    view.attributes["aria-pressed"] = String(control.chosen);
    view.children = [{ text: control.label }, ...(control.detail ? [detail] : [])];
  } else if (control.look === "row") {
    view.children = [{ text: control.label }, detail];
  } else {
    view.text = control.label;
  }
  return view;
}

// What a press of a control hands the game: its own action, or, for the control that gives the
// field's text while the field shows, the field's action with the typed text after it.
export function pressedAction(control, field, typed) {
  return control.sendsField && field ? `${field.action}${typed}` : control.action;
}

// What a key in the field hands the game: Enter gives the typed text as the field's action (not
// while an input method still composes), Escape gives it up; any other key stays with the field.
export function fieldKeyAction(key, composing, field, typed) {
  if (key === "Enter" && !composing) return `${field.action}${typed}`;
  if (key === "Escape") return field.cancel;
  return null;
}

// The page's lines, one line of the small type each from where the game starts them; the first
// one, when the page has a status, as its mark and its words in a band of the status's tone. The
// message (or the quiet note) goes on the line below the last.
export function linesView(state) {
  const lines = state.controlsLines.map((line, index) => {
    const row = { tag: "div", style: { top: `${state.controlsLinesTop + index * SMALL_LINE}px` } };
    if (index === 0 && state.controlsStatus) {
      const space = line.indexOf(" ");
      row.children = [{
        className: `status ${state.controlsStatus}`,
        children: [
          { className: "mark", attributes: { "aria-hidden": "true" }, text: line.slice(0, space) },
          { text: line.slice(space + 1) },
        ],
      }];
    } else {
      row.text = line;
    }
    return row;
  });
  const heads = state.controlsHeads.map((head) => ({
    text: head.text, style: { left: `${head.x}px`, top: `${state.controlsHeadsTop}px` },
  }));
  return {
    lines, heads, belowTop: `${state.controlsLinesTop + state.controlsLines.length * SMALL_LINE}px`,
  };
}

// Which page the name field belongs to: a new one takes the game's text and the focus, while the
// same page keeps what is being typed.
export function fieldKey(state) {
  return `${state.controlsTitle}|${state.field ? "field" : ""}`;
}

// The control screen of one page, handing the presses to act, with hold for the controls to hold.
export function createControlScreen({ act, hold }) {
  let shownField = "";
  // The field of the page shown last, as the game gave it; null while it has none.
  let givenField = null;
  function button(control, focusAction) {
    const element = make(controlView(control, focusAction));
    if (control.hold) {
      hold.holdable(element);
    } else {
      element.addEventListener("click", () => {
        act(pressedAction(control, givenField, byId("people-name").value));
      });
    }
    return element;
  }
  byId("people-name").addEventListener("keydown", (event) => {
    if (!givenField) return;
    const action = fieldKeyAction(event.key, event.isComposing, givenField,
      event.currentTarget.value);
    if (action !== null) {
      event.preventDefault();
      act(action);
    }
  });
  return function show(state) {
    const people = byId("people");
    people.hidden = !state.controlsVisible;
    givenField = state.controlsVisible ? state.field : null;
    if (!state.controlsVisible) {
      shownField = "";
      return;
    }
    byId("people-title").textContent = state.controlsTitle;
    const view = linesView(state);
    byId("people-lines").replaceChildren(...view.lines.map(make));
    byId("people-heads").replaceChildren(...view.heads.map(make));
    const message = byId("people-message");
    message.textContent = state.controlsMessage;
    message.style.top = view.belowTop;
    // The quiet line (the program's version), which the game gives only while no message shows.
    const note = byId("people-note");
    note.textContent = state.controlsNote;
    note.style.top = message.style.top;
    // A control keeps the page's focus while the page stays the same.
    const focused = document.activeElement && document.activeElement.dataset
      ? document.activeElement.dataset.action : null;
    const controls = byId("people-controls");
    controls.replaceChildren(...state.controls.map((control) => button(control, state.focusAction)));
    // A label too long for its button is set smaller, never broken inside a word.
    for (const element of controls.children) fitType(element, LEAST_TYPE);
    if (focused) {
      const again = [...controls.children].find((element) => element.dataset.action === focused);
      if (again) again.focus();
    }
    const field = byId("people-field");
    const name = byId("people-name");
    field.hidden = !state.field;
    const key = fieldKey(state);
    if (state.field) {
      Object.assign(field.style, placed(state.field));
      byId("people-label").textContent = state.field.label;
      name.type = state.field.secret ? "password" : "text";
      if (key !== shownField) {
        name.value = state.field.text;
        name.focus();
      }
    }
    shownField = key;
  };
}
