// The host page of the browser build: shows the game's menu, top bar, toast, dialogs and texts as
// page elements over the canvas, from the JSON state the game hands over, and gives the game the
// page's button presses as actions. Each concern is a module of page/; this one puts them
// together in the order the page needs them and loads the program (tavlo.js) of its own build.

import { byId } from "./page/dom.js";
import { createControlScreen } from "./page/controls.js";
import { pageFiles } from "./page/files.js";
import { createGuide } from "./page/guide.js";
import { createHold } from "./page/hold.js";
import { createMenu } from "./page/menu.js";
import { groundAction } from "./page/modal.js";
import { closableNotice } from "./page/notice.js";
import { keepSite } from "./page/offline.js";
import {
  pendingActions, loadProgram, pageBuild, prepareProgram, versionedBy, wake,
} from "./page/program.js";
import { followStorage, recordsButtons } from "./page/records.js";
import { createSpeech } from "./page/speech.js";
import { fitStage, offerCanvasMetrics } from "./page/stage.js";
import { createStateView } from "./page/state.js";
import { shownWords, touchScreen } from "./page/wording.js";

const stage = byId("stage");
const canvas = byId("canvas");
const build = pageBuild(document);
const versioned = versionedBy(build);
const { act, take } = pendingActions(wake);

const fit = () => fitStage(stage, byId("turn"));
window.addEventListener("resize", fit);
fit();

// Anything the game could answer wakes it for the next frame.
for (const type of ["keydown", "keyup", "pointerdown", "pointerup", "wheel", "touchstart",
  "resize", "focus", "blur", "visibilitychange"]) {
  window.addEventListener(type, wake, { capture: true, passive: true });
}

window.__mireloSpeech = createSpeech({
  synth: window.speechSynthesis, wake, Utterance: window.SpeechSynthesisUtterance,
  AudioContext: window.AudioContext, setTimeout, clearTimeout,
});
offerCanvasMetrics(canvas);
closableNotice(canvas);
followStorage();
window.__mireloFiles = pageFiles(versioned);

const hold = createHold({
  act, hint: byId("hold-hint"),
  viewport: () => ({ width: window.innerWidth, height: window.innerHeight }),
});
// The menu's hint in the page's words for a touch screen, where no key is pressed.
byId("start-hint").textContent = shownWords(byId("start-hint").textContent, touchScreen());

const show = createStateView({
  canvas,
  hold,
  showMenuButtons: createMenu({ act, hold }),
  showControls: createControlScreen({ act, hold }),
  showGuide: createGuide(),
});

for (const id of ["close-today", "close-guide", "close-records", "modal-primary", "modal-secondary"]) {
  byId(id).addEventListener("click", (event) => act(event.currentTarget.dataset.action));
}
// A press on the page's ground, not on a button: the screen's own, as the last state named it.
let ground = "";
window.addEventListener("click", (event) => {
  const target = event.target;
  if (target.closest("button")) return;
  const beside = target === document.body || target === document.documentElement;
  const action = groundAction(ground, { beside, onGround: Boolean(target.closest("[data-ground]")) });
  if (action !== null) act(action);
});
// A press anywhere but on a page button or the name field gives the keys back to the game.
window.addEventListener("pointerup", (event) => {
  if (!event.target.closest("button, input, a")) canvas.focus();
});
recordsButtons();

// The page as the game reaches it.
window.__mireloGameUi = {
  consumeAction() {
    return take();
  },
  setState(text) {
    const state = JSON.parse(text);
    ground = state.groundAction;
    show(state);
  },
  focusCanvas() {
    canvas.focus();
  },
};

const keepOffline = keepSite(build);
prepareProgram(canvas, build, versioned);
loadProgram(versioned);
keepOffline();
